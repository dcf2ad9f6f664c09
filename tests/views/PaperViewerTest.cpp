// The paper viewer's layout and painting: text cut into pieces and wrapped, line feeds, pictures
// (decoded, undecodable, huge), margins, border and bevel, and papers no display should choke on.
#include <algorithm>

#include <QFontInfo>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "PaperViewerFixtures.h"
#include "persist/Exception.h"
#include "support/ErrorCapture.h"
#include "support/Screenshot.h"
#include "support/UiTestMain.h"
#include "ui/UiTestUtil.h"
#include "views/PaperGraphic.h"
#include "views/PaperViewer.h"

namespace kv::test {

namespace {

// A paper in a short notation: "[text]" a text run (UTF-8), "/" a line feed.
void Fill(TPaper& paper, std::string_view notation) {
  // Each turn of the loop takes one whole item. A "/" is one character; a run is taken from its
  // opening bracket to the closing one, and i is then moved onto the "]" so that ++i lands on the
  // next item. The notation must close each run it opens, and a run cannot hold a "]" of its own.
  for (size_t i = 0; i < notation.size(); ++i) {
    if (notation[i] == '/') {
      AddLineFeed(paper);
    } else {
      // For "[a]/[b]" at i = 0, end is 2 and substr(1, 1) gives "a"; i becomes 2, and the next
      // turn reads the "/" at 3. For "[]" the length is 0, so an empty run is still added.
      const size_t end = notation.find(']', i);
      AddText(paper, notation.substr(i + 1, end - i - 1));
      i = end;
    }
  }
}

// The layout as text: lines separated by ";", pieces by "|", a line feed as "/".
QString Describe(TPaperViewer& viewer) {
  // The pieces keep their trailing blanks, so "one |two  ;three" shows both where the text is cut
  // and where the line breaks. A paper without lines gives an empty string, and so does a single
  // line whose only text is empty; tests that must tell these apart have to look at LineCount().
  QStringList lines;
  for (int i = 0; i < viewer.LineCount(); ++i) {
    QStringList pieces;
    for (const TBlockGeometry& block : viewer.LineBlocks(i))
      pieces << (block.kind == TPaperBlockKind::LineFeed ? QStringLiteral("/") : block.text);
    lines << pieces.join(QLatin1Char('|'));
  }
  return lines.join(QLatin1Char(';'));
}

// The viewer itself is passed to the style, because a style may answer differently for a
// particular widget. The tests add this width to the sizes they compute, since the viewer reserves
// it even while the bar is hidden.
int ScrollBarExtent(const TPaperViewer& viewer) {
  return viewer.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &viewer);
}

// Rows of `image` inside columns [left, right) that hold a pixel other than white.
QList<int> InkedRows(const QImage& image, int left, int right) {
  // The scan leaves a row at its first pixel that is not white, so a row is listed once and the
  // rows come in ascending order. Callers rely on this to read first() and last() as the top and
  // bottom of the ink. It only makes sense over a white background.
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = left; x < right; ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        rows << y;
        break;
      }
    }
  }
  return rows;
}

// The colour expected of the block that stands in for a picture that cannot be decoded.
const QColor kMediumGrey(128, 128, 128);

}  // namespace

// Qt Test calls a slot ending in _data first and then runs its namesake once for each row. The
// test functions build their own viewer or paper, so they do not depend on the order in which they
// run.
class PaperViewerTest : public QObject {
  Q_OBJECT

 private slots:
  // The viewer is just wide enough for the first two words: the second fits because its two
  // trailing blanks do not count, and one pixel less sends it to the next line. The third word
  // always starts the next line.
  void wrapsAtTheRightLimitWithoutTrailingBlanks_data() {
    // The values streamed into a row must follow the columns in order and type. Here slack is
    // added to the exact width, and linesOfTwo is 0 when the second word stays on the first line
    // and 1 when it moves down.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");
    QTest::addColumn<bool>("noScrollBar");
    QTest::addColumn<int>("slack");
    QTest::addColumn<int>("linesOfTwo");  // where the second word goes
    QTest::newRow("just wide enough") << "one"
                                      << "two"
                                      << "three" << false << 0 << 0;
    QTest::newRow("just wide enough, no scroll bar") << "one"
                                                     << "two"
                                                     << "three" << true << 0 << 0;
    QTest::newRow("one pixel short") << "one"
                                     << "two"
                                     << "three" << false << -1 << 1;
    // The Cyrillic rows repeat the two edge cases with letters that take two bytes each in UTF-8,
    // so a length or width counted in bytes would show up here.
    QTest::newRow("Cyrillic, just wide enough") << "Ёжик"
                                                << "щука"
                                                << "съезд" << false << 0 << 0;
    QTest::newRow("Cyrillic, one pixel short") << "Ёжик"
                                               << "щука"
                                               << "съезд" << false << -1 << 1;
  }
  void wrapsAtTheRightLimitWithoutTrailingBlanks() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    QFETCH(bool, noScrollBar);
    QFETCH(int, slack);
    QFETCH(int, linesOfTwo);
    TPaperViewer viewer;
    viewer.SetNoScrollBar(noScrollBar);
    AddText(viewer.Paper(), (first + " " + second + "  " + third).toStdString());
    // Expected widths come from metrics without kerning, as the viewer writes its text; metrics
    // with kerning could be off by a pixel, and this test turns on a single pixel.
    const QFontMetrics metrics = Metrics(viewer);
    const int margin = viewer.Margin();
    // The first word counts with its blank, because the second starts after it; the second counts
    // without its two blanks. With slack 0 it therefore ends exactly at the limit, and with -1 it
    // is one pixel too wide.
    const int right_limit =
        margin + metrics.horizontalAdvance(first + " ") + metrics.horizontalAdvance(second) + slack;
    // Checks the premise of the expected layouts: the second and third words together are wider
    // than a line, so the third must start a new line whether or not the second has moved down.
    QVERIFY(metrics.horizontalAdvance(second + "  " + third) > right_limit - margin);
    // Turns the limit back into a widget width by adding the right margin and, unless the viewer
    // has no scroll bar, the width reserved for it. The text fits in the height, so the bar itself
    // is not showing.
    viewer.resize(right_limit + margin + (noScrollBar ? 0 : ScrollBarExtent(viewer)), 100);

    const QString expected = linesOfTwo == 0 ? first + " |" + second + "  ;" + third
                                             : first + " ;" + second + "  ;" + third;
    QCOMPARE(Describe(viewer), expected);
    const std::vector<TBlockGeometry> line = viewer.LineBlocks(0);
    QCOMPARE(line[0].left, margin);
    // The width leaves out the trailing blank, while advance and length include it: "one " has the
    // width of "one", the advance of "one " and a length of 4. The length counts characters, so
    // "Ёжик " is 5.
    QCOMPARE(line[0].width, metrics.horizontalAdvance(first));
    QCOMPARE(line[0].advance, metrics.horizontalAdvance(first + " "));
    QCOMPARE(line[0].length, int(first.size()) + 1);
    if (linesOfTwo == 0) {
      // The second piece starts where the advance of the first ends. Its own advance covers both
      // blanks, even though they run past the limit that its width had to meet.
      QCOMPARE(line[1].left, margin + metrics.horizontalAdvance(first + " "));
      QCOMPARE(line[1].width, metrics.horizontalAdvance(second));
      QCOMPARE(line[1].advance, metrics.horizontalAdvance(second + "  "));
    }
    QCOMPARE(viewer.LineBlocks(1)[0].left, margin);
  }

  // Made as the framework's control is: 300 x 200, margin and spacing 2, Arial 12 pt (Liberation
  // Sans, 16 pixels at 96 dpi) written in black on white; the arrow cursor once read-only.
  void startsWithTheControlsDefaults() {
    TPaperViewer viewer;
    QCOMPARE(viewer.size(), QSize(300, 200));
    QCOMPARE(viewer.Margin(), 2);
    QCOMPARE(viewer.Spacing(), 2);
    QVERIFY(!viewer.Border());
    QVERIFY(!viewer.NoScrollBar());
    QCOMPARE(viewer.Color(), QColor(Qt::white));
    // QFontInfo tells which font was really matched, not which was asked for, so these checks need
    // Liberation Sans on the machine. The 16 pixels are 12 points at 96 dpi: 12 * 96 / 72.
    const QFontInfo font(viewer.font());
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(font.pixelSize(), 16);
    QVERIFY(!viewer.ReadOnly());
    QCOMPARE(viewer.cursor().shape(), Qt::IBeamCursor);
    viewer.SetReadOnly(true);
    QCOMPARE(viewer.cursor().shape(), Qt::ArrowCursor);

    AddText(viewer.Paper(), "HHHH");
    // grab() paints the widget into a pixmap without showing it, so no window is needed here.
    const QImage image = viewer.grab().toImage();
    int darkest = 255;
    // Looks for the darkest pixel in the corner that holds the text. The point (150, 100) checked
    // afterwards lies well away from the four letters and must have kept the background.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    QCOMPARE(darkest, 0);  // the stems of "H" are solid black
    QCOMPARE(image.pixelColor(150, 100), QColor(Qt::white));
  }

  // A word wider than the viewer stays alone on its line and is clipped there: nothing of it
  // reaches past the viewport.
  void wordWiderThanTheViewerStandsAlone() {
    TPaperViewer viewer;
    viewer.resize(120, 100);
    AddText(viewer.Paper(), "a WWWWWWWWWWWWWWWWWWWW b");
    QCOMPARE(Describe(viewer), QStringLiteral("a ;WWWWWWWWWWWWWWWWWWWW ;b"));
    const TBlockGeometry wide = viewer.LineBlocks(1)[0];
    QCOMPARE(wide.left, viewer.Margin());
    // The block keeps the full width of the word: it is neither cut into parts nor shrunk to the
    // viewer.
    QVERIFY(wide.width > viewer.width());

    // Clearing the paper and filling it again also shows that no empty line is put before a wide
    // word that comes first.
    viewer.Paper().Clear();  // a wide word first on the paper: still alone
    AddText(viewer.Paper(), "WWWWWWWWWWWWWWWWWWWW b");
    QCOMPARE(Describe(viewer), QStringLiteral("WWWWWWWWWWWWWWWWWWWW ;b"));
    viewer.SetBorder(true);
    const QImage image = viewer.grab().toImage();
    QCOMPARE(image.pixelColor(viewer.width() - 1, 10), QColor(Qt::black));  // the border
  }

  // Lines, their tops and the content height, for line feeds, blanks and settings.
  void linesAndContentHeight_data() {
    // The layout column is in the form Describe gives. The last column is true when the paper ends
    // in a line feed, which changes the content height but not the number of lines.
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("trailingLineFeed");
    // A line feed belongs to the line it ends, so the first one follows "a" and the second makes a
    // line of its own: three lines in all.
    QTest::newRow("two line feeds") << "[a]//[b]" << 2 << 2 << "a|/;/;b" << false;
    QTest::newRow("trailing line feed") << "[a]/" << 2 << 2 << "a|/" << true;
    QTest::newRow("no trailing line feed") << "[a]" << 2 << 2 << "a" << false;
    QTest::newRow("only line feeds") << "//" << 2 << 2 << "/;/" << true;
    QTest::newRow("margin 0, spacing 5") << "[a]/[b]" << 0 << 5 << "a|/;b" << false;
    QTest::newRow("margin 6, spacing 0") << "[a]/[b]/" << 6 << 0 << "a|/;b|/" << true;
    // Blanks at the start of a run form a piece of their own, while later blanks stay with the
    // word before them.
    QTest::newRow("leading and inner blanks") << "[  a  b ]" << 2 << 2 << "  |a  |b " << false;
    // Neighbouring runs are not joined into one piece, even where no blank stands between them:
    // "[a][b ]" stays "a|b ".
    QTest::newRow("runs side by side") << "[a][b ][c]" << 2 << 2 << "a|b |c" << false;
    QTest::newRow("empty run") << "[]" << 2 << 2 << "" << false;
    QTest::newRow("empty paper") << "" << 2 << 2 << "" << false;
    QTest::newRow("empty paper, margin 7") << "" << 7 << 2 << "" << false;
  }
  void linesAndContentHeight() {
    QFETCH(QString, paper);
    QFETCH(int, margin);
    QFETCH(int, spacing);
    QFETCH(QString, layout);
    QFETCH(bool, trailingLineFeed);
    TPaperViewer viewer;
    viewer.SetMargin(margin);
    viewer.SetSpacing(spacing);
    Fill(viewer.Paper(), paper.toStdString());

    QCOMPARE(Describe(viewer), layout);
    const int height = Metrics(viewer).height();  // of any text, "|" included
    const int lines = viewer.LineCount();
    for (int i = 0; i < lines; ++i)
      QCOMPARE(viewer.LineRect(i),
               QRect(margin, margin + i * (height + spacing), viewer.LineRect(i).width(), height));
    // Spacing lies only between lines, hence lines - 1 gaps. An empty paper needs its own case,
    // because the formula would subtract one spacing from it; with margin 7 it must be 14 high.
    const int laid_out =
        lines == 0 ? 2 * margin : 2 * margin + lines * height + (lines - 1) * spacing;
    // A trailing line feed makes room for one more line, which LineCount() does not count. "//"
    // with margin and spacing 2 has two lines, yet its content is 3 * height + 8.
    QCOMPARE(viewer.ContentHeight(), laid_out + (trailingLineFeed ? height + spacing : 0));
    // The viewer is never shown here, so isVisible() would be false in any case; isVisibleTo()
    // tells whether the bar would show along with the viewer.
    QVERIFY(!viewer.findChild<QScrollBar*>("ScrollBar")->isVisibleTo(&viewer));
  }

  void anEmptyPaperPaintsTheBackgroundOnly() {
    TPaperViewer viewer;
    viewer.SetColor(QColor(250, 240, 200));
    const QImage image = viewer.grab().toImage();
    // Two opposite corners of the default 300 x 200 size and its middle. The colour differs from
    // white, so an unpainted or default background would be noticed.
    for (QPoint p : {QPoint(0, 0), QPoint(150, 100), QPoint(299, 199)})
      QCOMPARE(image.pixelColor(p), QColor(250, 240, 200));
    QCOMPARE(viewer.LineCount(), 0);
    // The two default margins of 2 are all that is left.
    QCOMPARE(viewer.ContentHeight(), 4);
  }

  // A 100-pixel picture between two text pieces: the line is 100 high, the texts centred on it,
  // the picture 2 pixels in from its block's sides.
  void pictureBetweenTextPiecesCentresTheText() {
    TPaperViewer viewer;
    viewer.resize(300, 200);
    AddText(viewer.Paper(), "a ");
    AddPicture(viewer.Paper(), "PngObject", Encoded(Filled(40, 100, Qt::red)));
    AddText(viewer.Paper(), "b");
    const QFontMetrics metrics = Metrics(viewer);
    const int margin = viewer.Margin();

    QCOMPARE(viewer.LineCount(), 1);
    QCOMPARE(viewer.LineRect(0).height(), 100);
    const std::vector<TBlockGeometry> blocks = viewer.LineBlocks(0);
    QCOMPARE(blocks.size(), size_t{3});
    // The middle of the line is 50 below its top, and half the text height is taken off with
    // whole-number division, so an odd height must be rounded in the same way by the viewer.
    const int text_top = margin + 50 - metrics.height() / 2;
    QCOMPARE(blocks[0].top, text_top);
    QCOMPARE(blocks[2].top, text_top);
    const TBlockGeometry& picture = blocks[1];
    QCOMPARE(picture.kind, TPaperBlockKind::Graphic);
    // The block is 44 wide for a picture of 40, with 2 pixels on each side, but exactly as high as
    // the picture. The text after it starts at the end of the 44.
    QCOMPARE(QRect(picture.left, picture.top, picture.width, picture.height),
             QRect(margin + metrics.horizontalAdvance("a "), margin, 44, 100));
    QCOMPARE(picture.advance, 44);
    QCOMPARE(picture.length, 1);
    QCOMPARE(blocks[2].left, picture.left + 44);

    const QImage image = viewer.grab().toImage();
    // The red columns run from left + 2 to left + 41 and the rows from margin to margin + 99.
    // These four points test the first and last red pixels and the white columns just outside.
    QCOMPARE(image.pixelColor(picture.left + 1, margin + 50), QColor(Qt::white));
    QCOMPARE(image.pixelColor(picture.left + 2, margin), QColor(Qt::red));
    QCOMPARE(image.pixelColor(picture.left + 41, margin + 99), QColor(Qt::red));
    QCOMPARE(image.pixelColor(picture.left + 42, margin + 50), QColor(Qt::white));
    // The ink of "a" and "b" lies within their centred text boxes.
    for (const TBlockGeometry* text : {&blocks[0], &blocks[2]}) {
      // Only the columns of the text block are searched, so the red of the picture beside it does
      // not count as ink.
      const QList<int> rows = InkedRows(image, text->left, text->left + text->width);
      QVERIFY(!rows.isEmpty());
      QVERIFY(rows.first() >= text_top);
      QVERIFY(rows.last() < text_top + metrics.height());
    }
  }

  // The class name chooses the reader, in any letter case; what cannot be decoded is a 64 x 64
  // medium-grey block. Nothing is printed, and the picture kept with its block paints exactly
  // as one decoded on every paint.
  void picturesDecodeOrShowGrey_data() {
    // The size is that of the picture as painted, without the 2 pixels at each side. For
    // undecodable rows it is the 64 x 64 of the grey block, whatever size the header claims.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodable");
    QTest::addColumn<QSize>("size");
    const QByteArray png = QByteArray::fromStdString(Encoded(Filled(30, 20, Qt::blue)));
    const QByteArray jpeg = QByteArray::fromStdString(Encoded(Filled(30, 20, Qt::blue), "JPEG"));
    QTest::newRow("PNG") << "PngObject" << png << true << QSize(30, 20);
    QTest::newRow("PNG, class in capitals") << "PNGOBJECT" << png << true << QSize(30, 20);
    QTest::newRow("JPEG") << "JPEGImage" << jpeg << true << QSize(30, 20);
    QTest::newRow("JPEG, class in lower case") << "jpegimage" << jpeg << true << QSize(30, 20);
    // The bytes are a good PNG, so the class name alone must make this undecodable. The next row
    // is the reverse: a known class, but bytes of another format.
    QTest::newRow("unknown class") << "GIFImage" << png << false << QSize(64, 64);
    QTest::newRow("JPEG bytes as PNG") << "PngObject" << jpeg << false << QSize(64, 64);
    QTest::newRow("damaged PNG") << "PngObject" << QByteArray::fromStdString(DamagedPng()) << false
                                 << QSize(64, 64);
    // The first third of a good file followed by 64 bytes of "x": the start is genuine, the rest
    // is not.
    QTest::newRow("damaged JPEG") << "JPEGImage" << jpeg.left(jpeg.size() / 3) + QByteArray(64, 'x')
                                  << false << QSize(64, 64);
    // 100000 x 100000 is ten thousand million pixels, about 40 GB at 4 bytes each. The header
    // alone has to be enough to refuse the picture.
    QTest::newRow("header beyond the allocation limit")
        << "PngObject" << QByteArray::fromStdString(PngHeaderOnly(100000, 100000)) << false
        << QSize(64, 64);
    QTest::newRow("header of no pixels")
        << "PngObject" << QByteArray::fromStdString(PngHeaderOnly(0, 10)) << false << QSize(64, 64);
    QTest::newRow("no bytes") << "PngObject" << QByteArray() << false << QSize(64, 64);
  }
  void picturesDecodeOrShowGrey() {
    QFETCH(QString, className);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodable);
    QFETCH(QSize, size);
    // Both are declared before the viewer, so they are in place when it is built, laid out and
    // painted. Qt's messages go to the handler installed by the record instead of the default one,
    // so they are checked separately from the captured text.
    CapturedStderr errors;
    const TQtMessages messages;
    TPaperViewer viewer;
    AddPicture(viewer.Paper(), className.toStdString(), bytes.toStdString());

    const TBlockGeometry block = viewer.LineBlocks(0).at(0);
    QCOMPARE(block.decodable, decodable);
    QCOMPARE(QSize(block.width, block.height), size + QSize(4, 0));
    const QImage cached = viewer.grab().toImage();
    // Skips the 2-pixel inset on the left; there is none at the top.
    const QColor centre =
        cached.pixelColor(block.left + 2 + size.width() / 2, block.top + size.height() / 2);
    if (decodable) {
      // JPEG is lossy, so the blue may come back slightly changed; a range is tested instead of
      // the exact colour.
      QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
    } else {
      QCOMPARE(centre, kMediumGrey);
      // The grey covers columns 2 to 65 and rows 0 to 63 of the block, so column 1, column 66 and
      // row 64 must still be white.
      QCOMPARE(cached.pixelColor(block.left + 2, block.top), kMediumGrey);
      QCOMPARE(cached.pixelColor(block.left + 1, block.top), QColor(Qt::white));
      QCOMPARE(cached.pixelColor(block.left + 66, block.top), QColor(Qt::white));
      QCOMPARE(cached.pixelColor(block.left + 2, block.top + 64), QColor(Qt::white));
    }
    // The first image was painted with the picture kept; this one decodes it again while painting.
    // The two must agree in every pixel, grey blocks included.
    viewer.SetPictureCaching(false);
    QCOMPARE(viewer.grab().toImage(), cached);
    QCOMPARE(messages.Texts(), QStringList());
    QCOMPARE(errors.Text(), std::string());
  }

  void anUnknownGraphicClassIsNamed_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("message");
    QTest::newRow("Latin") << "GIFImage"
                           << "Unknown graphic class: \"GIFImage\".";
    QTest::newRow("Cyrillic") << "Рисунок"
                              << "Unknown graphic class: \"Рисунок\".";
    QTest::newRow("empty") << ""
                           << "Unknown graphic class: \"\".";
  }
  void anUnknownGraphicClassIsNamed() {
    QFETCH(QString, className);
    QFETCH(QString, message);
    TPaper paper;
    // The paper takes the class name in code page 1251, while the message is compared as UTF-8, so
    // the Cyrillic row tests the conversion on the way out. The picture bytes are a good PNG and
    // leave only the name to complain about.
    AddPicture(paper, Cp1251::FromUtf8(className.toStdString()), Encoded(Filled(4, 4, Qt::blue)));
    const auto& graphic = static_cast<const TGPO&>(paper.Objects(0));
    // The decoder is called directly because the viewer shows a grey block in place of the error,
    // and the message could not be seen there.
    QCOMPARE(QString::fromStdString(testutil::ErrorOf([&] { DecodePaperGraphic(graphic); })),
             message);
  }

  // Filling the paper, by Assign or any other change, lays it out anew and repaints.
  void changingThePaperLaysItOutAgain() {
    TPaperViewer viewer;
    Fill(viewer.Paper(), "[a]");
    // Asking for the layout here makes sure one exists before the paper changes; the later checks
    // then show that it was replaced, not merely made for the first time.
    QCOMPARE(Describe(viewer), QStringLiteral("a"));
    TPaper other;
    Fill(other, "[b c]/[d]");
    viewer.Paper().Assign(other);
    QCOMPARE(Describe(viewer), QStringLiteral("b |c|/;d"));
    // The columns 0 to 300 are the whole default width. Some ink must be there now, and none after
    // Clear().
    QVERIFY(!InkedRows(viewer.grab().toImage(), 0, 300).isEmpty());
    viewer.Paper().Clear();
    QCOMPARE(viewer.LineCount(), 0);
    QVERIFY(InkedRows(viewer.grab().toImage(), 0, 300).isEmpty());
  }

  void settingsLayOutAgain() {
    TPaperViewer viewer;
    Fill(viewer.Paper(), "[a]/[b]");
    const int height = Metrics(viewer).height();
    // The second line starts at margin + height + spacing. Each setting is changed after a layout
    // has been read, so an old layout that was kept would give the old top.
    QCOMPARE(viewer.LineRect(1).top(), 2 + height + 2);
    viewer.SetSpacing(10);
    QCOMPARE(viewer.LineRect(1).top(), 2 + height + 10);
    viewer.SetMargin(0);
    QCOMPARE(viewer.LineRect(1).top(), height + 10);
    QCOMPARE(viewer.LineRect(1).left(), 0);
    // Negative values are refused with an error, and the checks below show that the values set
    // before are still in force.
    QVERIFY(testutil::ErrorOf([&] { viewer.SetMargin(-1); }).starts_with("Assertion failure"));
    QVERIFY(testutil::ErrorOf([&] { viewer.SetSpacing(-1); }).starts_with("Assertion failure"));
    QCOMPARE(viewer.Margin(), 0);
    QCOMPARE(viewer.Spacing(), 10);
  }

  // The right limit loses 2 pixels to the border and the bevel's thickness on the left and
  // right edges it covers (its width for each of the inner and outer cuts that is not none).
  void borderAndBevelNarrowTheLines_data() {
    // The enumerations travel as plain int and are cast back where SetBevel is called. The column
    // taken holds the pixels that border and bevel together must cost the line.
    QTest::addColumn<bool>("border");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("taken");
    const int all = beLeft | beTop | beRight | beBottom;
    const auto none = int(TBevelKind::None);
    const auto tile = int(TBevelKind::Tile);
    const auto lowered = int(TBevelCut::Lowered);
    const auto raised = int(TBevelCut::Raised);
    const auto cut_none = int(TBevelCut::None);
    QTest::newRow("plain") << false << none << raised << lowered << all << 1 << 0;
    QTest::newRow("border") << true << none << raised << lowered << all << 1 << 2;
    QTest::newRow("bevel kind none ignores its cuts")
        << false << none << raised << lowered << all << 5 << 0;
    // Two cuts of 3 pixels on both the left and right edge: 2 * 2 * 3 = 12. The top and bottom
    // edges take nothing from the width.
    QTest::newRow("both cuts, all edges") << false << tile << raised << lowered << all << 3 << 12;
    QTest::newRow("outer cut only") << false << tile << cut_none << lowered << all << 3 << 6;
    QTest::newRow("left edge only") << false << tile << raised << lowered << int(beLeft) << 3 << 6;
    QTest::newRow("top and bottom only")
        << false << tile << raised << lowered << (beTop | beBottom) << 3 << 0;
    // The border costs 2, and one cut of 2 pixels on two edges costs 4, which makes 6.
    QTest::newRow("border and bevel") << true << tile << raised << cut_none << all << 2 << 6;
  }
  void borderAndBevelNarrowTheLines() {
    QFETCH(bool, border);
    QFETCH(int, kind);
    QFETCH(int, inner);
    QFETCH(int, outer);
    QFETCH(int, edges);
    QFETCH(int, width);
    QFETCH(int, taken);
    TPaperViewer viewer;
    viewer.SetBorder(border);
    viewer.SetBevel(TBevelKind(kind), TBevelCut(inner), TBevelCut(outer), edges, width);
    AddText(viewer.Paper(), "one two");
    const QFontMetrics metrics = Metrics(viewer);
    // The narrowest width that holds both words: margins, text, the reserved scroll bar and the
    // pixels taken. One line at this width and two at a pixel less pin the value exactly; either
    // check alone would allow a wrong one.
    const int fitting = 2 * viewer.Margin() + metrics.horizontalAdvance("one ") +
                        metrics.horizontalAdvance("two") + ScrollBarExtent(viewer) + taken;
    viewer.resize(fitting, 100);
    QCOMPARE(viewer.LineCount(), 1);
    viewer.resize(fitting - 1, 100);
    QCOMPARE(viewer.LineCount(), 2);
  }

  // Papers that must show without a crash, a stall or a printed complaint; scrolled to the end
  // they still paint.
  void badInputShows_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSize>("block");
    QTest::newRow("10,000 words") << 10000 << QByteArray() << QSize();
    // One bit per pixel keeps the source image near 3 MB, where 32 bits would need 100 MB. The
    // viewer must still lay it out at full size, 5000 + 4 wide.
    QImage huge(5000, 5000, QImage::Format_Mono);
    huge.fill(1);
    QTest::newRow("5,000 x 5,000 picture")
        << 3 << QByteArray::fromStdString(Encoded(huge)) << QSize(5004, 5000);
    QTest::newRow("damaged picture")
        << 3 << QByteArray::fromStdString(DamagedPng(600, 600)) << QSize(68, 64);
    QTest::newRow("header of 100000 x 100000")
        << 3 << QByteArray::fromStdString(PngHeaderOnly(100000, 100000)) << QSize(68, 64);
  }
  void badInputShows() {
    QFETCH(int, words);
    QFETCH(QByteArray, picture);
    QFETCH(QSize, block);
    CapturedStderr errors;
    const TQtMessages messages;
    TPaperViewer viewer;
    std::string text;
    // Each word ends in a blank, the last one too, which is why the final piece is expected as
    // "word9999 ".
    for (int i = 0; i < words; ++i) text += "word" + std::to_string(i) + " ";
    AddText(viewer.Paper(), text);
    // The picture is added after the words, so it is the last block of the last line, wherever the
    // lines break.
    if (!picture.isEmpty()) AddPicture(viewer.Paper(), "PngObject", picture.toStdString());
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QVERIFY(!viewer.grab().isNull());
    viewer.ScrollToBottom();
    // The end is the content height less the visible height, and 0 when the paper fits the
    // viewport, where the difference would be negative.
    QCOMPARE(viewer.ScrollPosition(),
             std::max(0, viewer.ContentHeight() - viewer.ViewportRect().height()));
    QVERIFY(!viewer.grab().isNull());
    const std::vector<TBlockGeometry> last = viewer.LineBlocks(viewer.LineCount() - 1);
    if (picture.isEmpty()) {
      QCOMPARE(last.back().text, QString("word%1 ").arg(words - 1));
      // Makes sure the words really were wrapped into a long paper, so that scrolling and painting
      // at the end were put to work.
      QVERIFY(viewer.LineCount() > 1000);
    } else {
      QCOMPARE(QSize(last.back().width, last.back().height), block);
    }
    QCOMPARE(messages.Texts(), QStringList());
    QCOMPARE(errors.Text(), std::string());
  }

  // Apart from checking that the windows appear and that the scroll bar shows, this only produces
  // pictures to look at. Each viewer has its own block, so the first is gone before the second
  // opens.
  void screenshots() {
    {
      TPaperViewer viewer;
      viewer.resize(420, 180);
      AddText(viewer.Paper(), "Какой из городов является столицей ");
      AddPicture(viewer.Paper(), "PngObject", Encoded(Filled(48, 32, QColor(60, 120, 200))));
      AddText(viewer.Paper(), " Российской Федерации? Выберите один ответ из списка ниже.");
      AddLineFeed(viewer.Paper());
      // The second line feed leaves an empty line between the two paragraphs.
      AddLineFeed(viewer.Paper());
      AddText(viewer.Paper(), "Ёжик, щука и съезд — проверка букв.");
      viewer.show();
      QVERIFY(QTest::qWaitForWindowExposed(&viewer));
      SaveScreenshot(viewer, "paper_viewer_russian_text");
    }
    {
      TPaperViewer viewer;
      viewer.resize(320, 180);
      for (int i = 1; i <= 40; ++i) {
        AddText(viewer.Paper(), "Строка " + std::to_string(i) + ": длинный текст для прокрутки.");
        AddLineFeed(viewer.Paper());
      }
      viewer.show();
      QVERIFY(QTest::qWaitForWindowExposed(&viewer));
      // Forty lines are far taller than the 180 pixels of the viewer, so 300 lies inside the
      // scroll range and is not pulled back to the end.
      viewer.SetScrollPosition(300);
      QVERIFY(viewer.findChild<QScrollBar*>("ScrollBar")->isVisible());
      SaveScreenshot(viewer, "paper_viewer_scrolled");
    }
  }
};

KV_UI_TEST(PaperViewerTest);

}  // namespace kv::test

#include "PaperViewerTest.moc"
