# Writes sw.js: the digest of every file it keeps, and a cache name taken from
# all of them and from the worker's own template.
file(GLOB kept ${WEB_DIR}/*.html ${WEB_DIR}/*.js ${WEB_DIR}/*.wasm ${WEB_DIR}/*.svg
     ${WEB_DIR}/*.webmanifest ${WEB_DIR}/TESLR.DAT ${WEB_DIR}/TESLR.txt)
list(REMOVE_ITEM kept ${WEB_DIR}/sw.js)
list(FILTER kept EXCLUDE REGEX "/studio[^/]*$")  # kept once the studio is opened
list(SORT kept)
file(SHA256 ${TEMPLATE} digests)
set(entries "")
foreach(path ${kept})
  file(SHA256 ${path} one)
  string(APPEND digests ${one})
  get_filename_component(name ${path} NAME)
  list(APPEND entries "\n  \"${name}\": \"${one}\"")
endforeach()
string(JOIN "," TESSELOR_WEB_DIGESTS ${entries})
string(APPEND TESSELOR_WEB_DIGESTS "\n")
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 TESSELOR_WEB_VERSION)
configure_file(${TEMPLATE} ${WEB_DIR}/sw.js @ONLY)
