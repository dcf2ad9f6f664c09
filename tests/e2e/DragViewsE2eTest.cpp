// End-to-end run of the packaged example (build/examples/kvplayer-example, what ./run.sh starts)
// under a virtual display: its ordering, matching and classification questions are answered by
// the keyboard alone, and the exit code carries the grade.
//
// Every session offers the items in a new order, and a student reads them before answering. The
// run reads them too: it picks each item up with its digit, which frames the item thickly, finds
// the frame in a screenshot and measures how much text the item holds. The example's items of
// one question differ clearly in length, so the amounts rank them. Screenshots of each view with
// an item picked up and after the drops go to build/screenshots/e2e-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlayerRunTest.h"
#include "persist/Cp1251.h"

namespace kv {
namespace {

using namespace e2e;
using namespace std::chrono_literals;

// A screenshot as 8-bit RGB.
struct TImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

// A binary PPM (P6, maxval 255) as ImageMagick writes it; nothing when it is not one.
std::optional<TImage> ReadPpm(const std::string& bytes) {
  size_t at = 0;
  auto token = [&]() -> std::string {
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
        continue;
      }
      break;
    }
    const size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  if (token() != "P6") return std::nullopt;
  TImage image;
  image.width = std::stoi(token());
  image.height = std::stoi(token());
  if (token() != "255") return std::nullopt;
  ++at;  // the single blank after the header
  const size_t size = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3;
  if (bytes.size() - at < size) return std::nullopt;
  image.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
  return image;
}

// The dark pixels inside the item that the thick navy frame of a picked item surrounds; -1 when
// no frame is found. The frame is 3 pixels wide all round: its top and bottom rows are the only
// rows with many navy pixels, its sides the only such columns.
int InkOfPickedItem(const TImage& image) {
  auto navy = [&](int x, int y) {
    const unsigned char* p = image.At(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 128;
  };
  int top = -1, bottom = -1, left = -1, right = -1;
  for (int y = 0; y < image.height; ++y) {
    int count = 0;
    for (int x = 0; x < image.width; ++x) count += navy(x, y);
    if (count >= 30) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  for (int x = 0; x < image.width; ++x) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) count += navy(x, y);
    if (count >= 20) {
      if (left < 0) left = x;
      right = x;
    }
  }
  if (top < 0 || left < 0 || bottom - top < 12 || right - left < 12) return -1;
  // Inside the frame (3) and the item's own border (3 to be safe).
  int ink = 0;
  for (int y = top + 6; y <= bottom - 6; ++y)
    for (int x = left + 6; x <= right - 6; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[0] + p[1] + p[2] < 384) ++ink;
    }
  return ink;
}

class DragViewsE2eTest : public PlayerRunTest {
 protected:
  void Start() {
    const fs::path player = root_ / "player" / "example-player";
    WriteExecutable(player, ReadFile(KV_EXAMPLE_PLAYER_PATH));
    StartPlayer(player);
  }

  // The screen as it is now; nothing when ImageMagick's import is missing.
  std::optional<TImage> Capture(const std::string& keepAs = {}) {
    const std::optional<std::string> import = FindProgram("import");
    if (!import) return std::nullopt;
    std::this_thread::sleep_for(200ms);
    const fs::path file = root_ / "scratch" / "screen.ppm";
    RunCommand({*import, "-window", "root", "-depth", "8", "ppm:" + file.string()}, Environment(),
               root_ / "scratch");
    if (!keepAs.empty()) Screenshot(keepAs);
    const std::string bytes = ReadFile(file);
    std::optional<TImage> image = ReadPpm(bytes);
    EXPECT_TRUE(image) << "not a screenshot: " << bytes.size() << " bytes, " << bytes.substr(0, 20);
    return image;
  }

  // The display order of the shown question's items by their amount of text: element r is the
  // display index (from 0) of the item with the r-th least text. Each item is picked up with its
  // digit, measured and put back with Escape.
  std::vector<int> ItemsByLength(int count) {
    std::vector<int> ink(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      Keys({std::to_string(k + 1)});
      const std::optional<TImage> screen = Capture();
      if (!screen) return {};
      ink[static_cast<size_t>(k)] = InkOfPickedItem(*screen);
      Keys({"Escape"});
      EXPECT_GT(ink[static_cast<size_t>(k)], 0) << "item " << k + 1 << " was not found framed";
    }
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return ink[static_cast<size_t>(a)] < ink[static_cast<size_t>(b)];
    });
    return order;
  }

  // Drops the item of display index `item` on target `target` (both from 0) with the digits.
  void DropByDigits(int item, int target) {
    Keys({std::to_string(item + 1), std::to_string(target + 1)});
  }
};

// The example has 13 questions of total weight 15; the last three (weight 1 each) are the
// ordering, the matching and the classification question, which are answered right and alone:
// 3 of 15 is 20 %, exit code 30.
TEST_F(DragViewsE2eTest, TheExamplesDragQuestionsAnsweredByKeyboardAlone) {
  if (!FindProgram("import")) GTEST_SKIP() << "ImageMagick's import is not installed.";
  Start();
  // To the ordering question, the eleventh.
  Keys(std::vector<std::string>(10, "F3"));

  // Ordering: the events in their right order are the shortest, the middle and the longest
  // text; place r + 1 takes the item with the r-th least text.
  const std::vector<int> events = ItemsByLength(3);
  ASSERT_EQ(3u, events.size());
  Keys({std::to_string(events[0] + 1), "Down"});
  Capture("ordering-picked");
  Keys({"Up", "Return"});  // place 1
  DropByDigits(events[1], 1);
  DropByDigits(events[2], 2);
  Capture("ordering-dropped");
  Keys({"Return"});

  // Matching: Рим, Париж, Буэнос-Айрес, shortest to longest, belong to the left items in order.
  const std::vector<int> capitals = ItemsByLength(3);
  ASSERT_EQ(3u, capitals.size());
  Keys({"Down", "space"});  // item 1 picked from the frame, moved with the arrows
  Capture("matching-picked");
  Keys({"Escape"});
  for (int r = 0; r < 3; ++r) DropByDigits(capitals[static_cast<size_t>(r)], r);
  Capture("matching-dropped");
  Keys({"Return"});

  // Classification: Кот, Страус, Летучая мышь, Императорский пингвин, shortest to longest, are a
  // mammal, a bird, a mammal and a bird.
  const std::vector<int> animals = ItemsByLength(4);
  ASSERT_EQ(4u, animals.size());
  const int category[] = {0, 1, 0, 1};
  Keys({std::to_string(animals[0] + 1)});
  Capture("classification-picked");
  Keys({"Escape"});
  for (int r = 0; r < 4; ++r) DropByDigits(animals[static_cast<size_t>(r)], category[r]);
  Capture("classification-dropped");
  Keys({"Return"});

  FinishWithConfirmation();
  EXPECT_EQ(std::optional<int>(30), ExitCode());
}

}  // namespace
}  // namespace kv
