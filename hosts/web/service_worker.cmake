# Writes sw.js with a cache name taken from the digest of every file it keeps.
file(GLOB kept ${WEB_DIR}/*.html ${WEB_DIR}/*.js ${WEB_DIR}/*.wasm ${WEB_DIR}/*.svg
     ${WEB_DIR}/*.webmanifest ${WEB_DIR}/TESLR.DAT ${WEB_DIR}/TESLR.DOC)
list(REMOVE_ITEM kept ${WEB_DIR}/sw.js)
list(SORT kept)
set(digests "")
foreach(path ${kept})
  file(SHA256 ${path} one)
  string(APPEND digests ${one})
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 TESSELOR_WEB_VERSION)
configure_file(${TEMPLATE} ${WEB_DIR}/sw.js @ONLY)
