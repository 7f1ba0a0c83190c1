// tesselor-contact-sheet: draws every quilt of a readable quilt source on one PNG,
// with its number, name, points, kinds of patch and how hard it plays.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/contact_sheet/contact_sheet.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tesselor-contact-sheet SOURCE OUTPUT.png\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "tesselor-contact-sheet: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  tesselor::QuiltSource source = tesselor::parseQuiltSource(text.str());
  for (const std::string& error : source.errors) std::cerr << argv[1] << ": " << error << "\n";

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << tesselor::encodePng(tesselor::drawContactSheet(source.designs), tesselor::sheetPalette());
  out.close();
  if (!out) {
    std::cerr << "tesselor-contact-sheet: cannot write " << argv[2] << "\n";
    return 2;
  }
  return source.errors.empty() ? 0 : 1;
}
