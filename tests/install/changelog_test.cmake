# The reading of debian/changelog that gives the game its version: a changelog
# of two releases, the newer with an epoch and a single-digit day, must give the
# newer's version and date, and both releases for the AppStream metadata.
# Run as: cmake -DSOURCE_DIR=<tree> -DWORK_DIR=<scratch> -P changelog_test.cmake
include(${SOURCE_DIR}/packaging/changelog.cmake)

file(WRITE ${WORK_DIR}/changelog
"tesselor (2:1.1+nmu1) unstable; urgency=medium

  * Second release.

 -- A Maintainer <a@example.org>  Tue, 2 Mar 2027 09:30:00 +0100

tesselor (1.0) unstable; urgency=medium

  * First release.

 -- A Maintainer <a@example.org>  Sun, 20 Dec 2026 12:00:00 +0000
")
tesselor_read_changelog(${WORK_DIR}/changelog)

function(expect name wanted)
  if(NOT "${${name}}" STREQUAL "${wanted}")
    message(SEND_ERROR "${name}: got '${${name}}', wanted '${wanted}'")
  endif()
endfunction()
expect(TESSELOR_VERSION "1.1+nmu1")
expect(TESSELOR_NUMERIC_VERSION "1.1")
expect(TESSELOR_RELEASE_DATE "2027-03-02")
expect(TESSELOR_RELEASES
  "    <release version=\"1.1+nmu1\" date=\"2027-03-02\"/>\n    <release version=\"1.0\" date=\"2026-12-20\"/>\n")
