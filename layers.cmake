# The layers of the tree: every folder that holds code, the folders it uses
# directly, and what it holds. A folder may include from itself and from what
# the folders it uses may include; each uses only folders above it in this
# table, so there can be no circle. The build links the libraries by this table,
# tests/layers/check_layers.cmake checks every include of the tree against it,
# and the README's drawing of the layers is printed from it.
set(TESSELOR_LAYERS
  # folder               uses                                            what it holds
  "console"              ""                                              "the console services, no host in them"
  "rules"                "console"                                       "GameState and the board as values"
  "solver"               "rules"                                         "the solver of a board"
  "files"                "rules"                                         "the quilt data file and the save"
  "game"                 "files solver"                                  "the flow and its screens"
  "hosts/posix"          "console"                                       "the real files"
  "hosts/terminal"       "console"                                       "terminfo, keys, signals, SDL2 sound"
  "hosts/launcher"       "console"                                       "the game folder of the installed command"
  "hosts/web"            "console"                                       "canvas, page keys, WebAudio, the page"
  "app"                  "game hosts/posix hosts/terminal hosts/launcher hosts/web" "the two programs"
  "tools/quilts"         "rules solver"                                  "quilt rules, file layout, links, measures"
  "tools/contact_sheet"  "tools/quilts"                                  "the whole series on one picture"
  "tools/pictures"       "tools/quilts"                                  "PNG, JPEG and WebP files read to pixels"
  "tools"                "tools/contact_sheet tools/pictures solver"     "compiler, checker, solver, contact sheet"
  "studio"               "tools/quilts"                                  "the page's quilt studio, its own wasm"
  "tests/support"        "rules"                                         "the in-memory console the tests share"
  "tests/harness"        "tests/support hosts/terminal"                  "the real game on libvterm"
  "tests/console"        "tests/support"                                 "unit tests"
  "tests/files"          "tests/support files"                           "unit tests"
  "tests/game"           "tests/support game"                            "unit tests"
  "tests/hosts/terminal" "tests/harness hosts/posix"                     "unit tests"
  "tests/hosts/web"      "tests/support hosts/web"                       "unit tests"
  "tests/tools"          "tests/support tools/contact_sheet tools/pictures solver" "unit tests"
  "tests/studio"         "tests/support studio"                          "unit tests"
  "tests/fuzz"           "tests/support game hosts/terminal tools/pictures" "the fuzzers"
  "tests/e2e"            "tests/harness solver tools/quilts"             "the real binary, played from outside"
  "tests/install"        "tests/harness"                                 "the installed game"
  "bench"                "tests/harness solver"                          "whole-process benchmarks")
