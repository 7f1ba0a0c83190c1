// The model's scale and centring on terminals of various sizes.
#include "hosts/terminal/screen_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesselor::host {
namespace {

struct Case {
  int modelWidth, lines, columns;
  ScreenLayout layout;
};

TEST(ScreenLayout, ScalesAndCentresTheModel) {
  const std::vector<Case> cases = {
      {40, 25, 80, {2, 0, 0, 25, 40, true}},   {40, 30, 100, {2, 2, 10, 25, 40, true}},
      {40, 26, 81, {2, 0, 0, 25, 40, true}},   // odd leftovers round down
      {40, 25, 79, {1, 0, 19, 25, 40, true}},  // too narrow for square cells
      {40, 25, 40, {1, 0, 0, 25, 40, true}},   {40, 24, 80, {2, 0, 0, 25, 40, false}},
      {40, 25, 39, {1, 0, 0, 25, 40, false}},  {80, 25, 80, {1, 0, 0, 25, 80, true}},
      {80, 40, 125, {1, 7, 22, 25, 80, true}}, {80, 25, 79, {1, 0, 0, 25, 80, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.modelWidth << " on " << c.columns << "x" << c.lines);
    EXPECT_EQ(screenLayout(c.modelWidth, c.lines, c.columns), c.layout);
  }
}

}  // namespace
}  // namespace tesselor::host
