# Writes sw.js: the digest of every file it keeps, the digests of the quilt
# studio's files (kept once the studio is opened), and a cache name taken from
# all of them and from the worker's own template. The page's HTML carries the
# digest of the build's other files in a meta element, so the worker can tell
# its own build's page from another's even when a server adds to the page.
file(GLOB files ${WEB_DIR}/*.js ${WEB_DIR}/*.wasm ${WEB_DIR}/*.svg ${WEB_DIR}/*.css
     ${WEB_DIR}/*.webmanifest ${WEB_DIR}/TESLR.DAT ${WEB_DIR}/TESLR.txt)
list(REMOVE_ITEM files ${WEB_DIR}/sw.js)
list(SORT files)
file(GLOB pages ${WEB_DIR}/*.html)

# name: "digest" lines for the files of one list, and their digests strung together.
function(digest_entries paths entries_var digests_var)
  set(entries "")
  set(digests "")
  foreach(path ${paths})
    file(SHA256 ${path} one)
    string(APPEND digests ${one})
    get_filename_component(name ${path} NAME)
    list(APPEND entries "\n  \"${name}\": \"${one}\"")
  endforeach()
  string(JOIN "," entries ${entries})
  set(${entries_var} "${entries}\n" PARENT_SCOPE)
  set(${digests_var} "${digests}" PARENT_SCOPE)
endfunction()

set(studio ${files})
list(FILTER studio INCLUDE REGEX "/studio[^/]*$")
list(FILTER files EXCLUDE REGEX "/studio[^/]*$")
digest_entries("${studio}" TESSELOR_STUDIO_DIGESTS studio_digests)
digest_entries("${files}" ignored file_digests)
file(SHA256 ${TEMPLATE} template_digest)
string(SHA256 build "${template_digest}${file_digests}${studio_digests}")
string(SUBSTRING ${build} 0 16 TESSELOR_WEB_BUILD)

# The build's mark in each page (a mark of an earlier build replaced). A page
# already marked is not written again: a server may be reading it.
set(mark "<meta name=\"tesselor-build\" content=\"${TESSELOR_WEB_BUILD}\">")
foreach(page ${pages})
  file(READ ${page} before)
  string(REGEX REPLACE "<meta name=\"tesselor-build\" content=\"[0-9a-f]*\">\n" "" html "${before}")
  string(REPLACE "<meta charset=\"utf-8\">\n" "<meta charset=\"utf-8\">\n${mark}\n" html "${html}")
  if(NOT html STREQUAL before)
    file(WRITE ${page}.marking "${html}")
    file(RENAME ${page}.marking ${page})
  endif()
endforeach()

set(kept ${files} ${pages})
list(SORT kept)
digest_entries("${kept}" TESSELOR_WEB_DIGESTS kept_digests)
string(SHA256 all "${template_digest}${kept_digests}${studio_digests}")
string(SUBSTRING ${all} 0 16 TESSELOR_WEB_VERSION)
configure_file(${TEMPLATE} ${WEB_DIR}/sw.js @ONLY)
# Newer than every page it has marked, so the next build finds nothing to do.
file(TOUCH ${WEB_DIR}/sw.js)
