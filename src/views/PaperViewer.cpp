/*
 * Lays out a paper as blocks on wrapped lines and paints the part that shows through a scrolled
 * viewport. The work is lazy. A change of the paper, the font or picture caching drops the blocks
 * and the layout, while a change of size, margin, spacing, border or bevel drops the layout only;
 * EnsureLayout then rebuilds what is missing before geometry is read or painted. The scroll bar's
 * value is the one record of the scroll position, an offset in content coordinates, and it is
 * limited by the range the layout sets. Mouse points are turned into viewport coordinates first,
 * and the scroll offset is added where a line is looked up.
 */
#include "views/PaperViewer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/TPO.h"
#include "persist/Assert.h"
#include "views/PaperBlocks.h"

namespace kv {

namespace {

constexpr int kDefaultWidth = 300;
constexpr int kDefaultHeight = 200;
constexpr int kFontPointSize = 12;
// One wheel notch (120) scrolls 40 pixels.
constexpr int kWheelDivisor = 3;
// Decoded pictures kept with their blocks, at most this many bytes a viewer; pictures beyond it
// are decoded on every paint instead, so one paper of huge pictures cannot exhaust memory.
constexpr qsizetype kPictureCacheBudget = qsizetype{256} * 1024 * 1024;

// "Arial" 12 pt, black on white; Liberation Sans is its metric twin.
QFont ViewerFont() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPointSize(kFontPointSize);
  return font;
}

// A cut that is None takes no pixels, so a bevel of width 1 with only an outer cut is 1 pixel
// thick, and with both cuts 2.
int CutThickness(TBevelCut cut, int width) { return cut == TBevelCut::None ? 0 : width; }

}  // namespace

TPaperViewer::TPaperViewer(QWidget* parent) : QWidget(parent), paper_(std::make_unique<TPaper>()) {
  // With this attribute Qt does not fill the background before a paint, so paintEvent has to cover
  // the area itself: the frame directly, the viewport from its buffer.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
  // Setting the font can send FontChange to event() at once, while the scroll bar does not exist
  // yet. That path must therefore not touch scroll_bar_.
  setFont(ViewerFont());
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, Qt::black);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);

  scroll_bar_ = new QScrollBar(Qt::Vertical, this);
  scroll_bar_->setObjectName(QStringLiteral("ScrollBar"));
  scroll_bar_->setFocusPolicy(Qt::NoFocus);
  scroll_bar_->setRange(0, 0);
  scroll_bar_->hide();
  scroll_bar_->installEventFilter(this);
  // The two connections have separate jobs: actionTriggered lets the viewer replace the target of
  // an arrow step before it takes effect, and valueChanged repaints after any move, whatever
  // caused it.
  connect(scroll_bar_, &QScrollBar::actionTriggered, this, &TPaperViewer::ScrollBarAction);
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this] { update(); });

  paper_->SetOnChange(TChangeRelay{this});
  resize(kDefaultWidth, kDefaultHeight);
  PlaceScrollBar();
  UpdateCursor();
}

TPaperViewer::~TPaperViewer() {
  // The blocks point into the paper: they go first.
  lines_.clear();
  blocks_.clear();
  // The handler is removed only if it is still this viewer's relay, so one that somebody else has
  // set on the paper stays. A named relay type, unlike a lambda, can be recognised here through
  // target().
  const auto* relay = paper_->OnChange().target<TChangeRelay>();
  if (relay != nullptr && relay->viewer == this) paper_->SetOnChange(nullptr);
}

void TPaperViewer::TChangeRelay::operator()(TPaper&) const { viewer->InvalidateBlocks(); }

// ---- Settings ----

bool TPaperViewer::Border() const { return border_; }

void TPaperViewer::SetBorder(bool border) {
  if (border_ == border) return;
  border_ = border;
  PlaceScrollBar();
  InvalidateLayout();
}

int TPaperViewer::Margin() const { return margin_; }

// The margin counts on all four sides: the top of the first line, the left of every line, the
// wrapping limit and the end of the content.
void TPaperViewer::SetMargin(int margin) {
  KV_ASSERT(margin >= 0);
  if (margin_ == margin) return;
  margin_ = margin;
  InvalidateLayout();
}

int TPaperViewer::Spacing() const { return spacing_; }

void TPaperViewer::SetSpacing(int spacing) {
  KV_ASSERT(spacing >= 0);
  if (spacing_ == spacing) return;
  spacing_ = spacing;
  InvalidateLayout();
}

bool TPaperViewer::ReadOnly() const { return read_only_; }

void TPaperViewer::SetReadOnly(bool readOnly) {
  read_only_ = readOnly;
  UpdateCursor();
}

bool TPaperViewer::NoScrollBar() const { return no_scroll_bar_; }

// The empty range also forces the scroll position to 0, and Layout leaves the range alone while
// the flag is set. The lines must be placed again because wrapping reserves the bar's width only
// when a bar is allowed.
void TPaperViewer::SetNoScrollBar(bool noScrollBar) {
  if (no_scroll_bar_ == noScrollBar) return;
  no_scroll_bar_ = noScrollBar;
  if (no_scroll_bar_) {
    scroll_bar_->setRange(0, 0);
    scroll_bar_->hide();
  }
  InvalidateLayout();
}

QColor TPaperViewer::Color() const { return color_; }

void TPaperViewer::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void TPaperViewer::SetBevel(TBevelKind kind, TBevelCut inner, TBevelCut outer, TBevelEdges edges,
                            int width) {
  KV_ASSERT(width >= 0);
  bevel_kind_ = kind;
  bevel_inner_ = inner;
  bevel_outer_ = outer;
  bevel_edges_ = edges;
  bevel_width_ = width;
  PlaceScrollBar();
  InvalidateLayout();
}

int TPaperViewer::BevelWidth() const { return bevel_width_; }

// Whether a picture is kept is decided when its block is made, so the blocks have to be made
// again.
void TPaperViewer::SetPictureCaching(bool caching) {
  if (picture_caching_ == caching) return;
  picture_caching_ = caching;
  InvalidateBlocks();
}

void TPaperViewer::SetOnContentClick(TNotifyEvent handler) {
  on_content_click_ = std::move(handler);
}

void TPaperViewer::SetOnClick(TNotifyEvent handler) { on_click_ = std::move(handler); }

// Only the address is kept: the listener must stay alive as long as mouse events can reach the
// viewer. One added twice is called twice.
void TPaperViewer::AddMouseListener(IPaperViewerMouseListener& listener) {
  listeners_.push_back(&listener);
}

// ---- Geometry ----

int TPaperViewer::BevelThickness(TBevelEdge edge) const {
  if (bevel_kind_ == TBevelKind::None || (bevel_edges_ & edge) == 0) return 0;
  return CutThickness(bevel_inner_, bevel_width_) + CutThickness(bevel_outer_, bevel_width_);
}

// The viewer's font without pair kerning, as the framework's text output writes it.
QFont TPaperViewer::TextFont() const {
  // BuildBlocks measures with this font and paintEvent writes with it. If the two differed,
  // painted text would no longer match the widths it was placed by.
  QFont text = font();
  text.setKerning(false);
  return text;
}

int TPaperViewer::ScrollBarExtent() const {
  return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

QRect TPaperViewer::ViewportRect() const {
  const int frame = border_ ? 1 : 0;
  QRect client =
      rect().adjusted(frame + BevelThickness(beLeft), frame + BevelThickness(beTop),
                      -frame - BevelThickness(beRight), -frame - BevelThickness(beBottom));
  // isVisibleTo, unlike isVisible, gives the right answer while the viewer itself is still hidden,
  // so a layout made before showing uses the same viewport.
  if (scroll_bar_->isVisibleTo(this)) client.setRight(client.right() - ScrollBarExtent());
  return client;
}

int TPaperViewer::ClientHeight() const { return std::max(0, ViewportRect().height()); }

// The bar stands inside the border and the bevel at the right edge. With a width of 300, a border,
// no bevel and an extent of 16 it starts at x = 300 - 1 - 16 = 283. It is placed even while
// hidden, ready to be shown by UpdateScrollRange.
void TPaperViewer::PlaceScrollBar() {
  const int frame = border_ ? 1 : 0;
  const int extent = ScrollBarExtent();
  const int right = width() - frame - BevelThickness(beRight);
  const int top = frame + BevelThickness(beTop);
  const int bottom = height() - frame - BevelThickness(beBottom);
  scroll_bar_->setGeometry(right - extent, top, extent, std::max(0, bottom - top));
  scroll_bar_->setPageStep(std::max(1, bottom - top));
}

// The result does not include the scroll offset; a caller that looks up a line must add
// ScrollPosition() to y.
QPoint TPaperViewer::ClientPoint(QPointF widgetPoint) const {
  return widgetPoint.toPoint() - ViewportRect().topLeft();
}

void TPaperViewer::UpdateCursor() { setCursor(read_only_ ? Qt::ArrowCursor : Qt::IBeamCursor); }

// ---- Layout ----

void TPaperViewer::InvalidateBlocks() {
  // The blocks point at the paper's objects, which may be gone: drop them at once.
  lines_.clear();
  blocks_.clear();
  blocks_valid_ = false;
  InvalidateLayout();
}

// Nothing is computed here, so several settings changed in a row cost one layout, made by the next
// paint or geometry query.
void TPaperViewer::InvalidateLayout() {
  layout_valid_ = false;
  update();
}

// A hidden widget hears of a resize only when it is shown, so the size the layout was made for
// is compared too.
void TPaperViewer::EnsureLayout() {
  if (!layout_valid_ || laid_out_size_ != size()) Layout();
}

void TPaperViewer::Layout() {
  // Layout must not be entered again from one of its own steps, since it rewrites lines_ and
  // blocks_ in place.
  KV_ASSERT(!laying_out_);
  laying_out_ = true;
  // Clears the flag on every way out. If a step throws, layout_valid_ is still false and the next
  // call can try again.
  struct TReset {
    bool& flag;
    ~TReset() { flag = false; }
  } reset{laying_out_};

  lines_.clear();
  if (!blocks_valid_) BuildBlocks();
  // A hidden viewer has had no resizeEvent for its new size, so the bar may still stand at its old
  // place.
  if (laid_out_size_ != size()) PlaceScrollBar();
  PlaceBlocks();
  // The layout is marked valid before the scroll range is set: changing the range can move the
  // value and wake handlers, and one that asks for geometry must find a finished layout rather
  // than start a second one.
  layout_valid_ = true;
  laid_out_size_ = size();
  if (!no_scroll_bar_) UpdateScrollRange();
}

// Step 3 of the layout: the paper's objects as blocks, in order. They depend on the paper and the
// font only, so a change of size or settings places them again without measuring or decoding.
void TPaperViewer::BuildBlocks() {
  blocks_.clear();
  const TTextMeasures measures(TextFont());
  const int bar_height = measures.Height();  // of "|", as of every text
  qsizetype kept_bytes = 0;
  for (int i = 0; i < paper_->Count(); ++i) {
    const TPaperObject& object = paper_->Objects(i);
    if (const auto* run = dynamic_cast<const TTPO*>(&object)) {
      const std::string_view text = run->Text();
      size_t at = 0;
      // Each pass takes non-blanks and then the blanks after them. "ab  cd" gives a piece with
      // start 1 and length 4, then one with start 5 and length 2; " ab" gives the blank alone,
      // then "ab". Every pass takes at least one character, and an empty run makes no block.
      while (at < text.size()) {
        const size_t start = at;
        while (at < text.size() && text[at] != ' ') ++at;
        while (at < text.size() && text[at] == ' ') ++at;
        blocks_.push_back(
            std::make_unique<TTextPaperBlock>(*this, object, text, static_cast<int>(start) + 1,
                                              static_cast<int>(at - start), measures));
      }
    } else if (const auto* graphic = dynamic_cast<const TGPO*>(&object)) {
      auto block = std::make_unique<TGraphicPaperBlock>(*this, *graphic, picture_caching_);
      if (kept_bytes + block->KeptBytes() > kPictureCacheBudget)
        block->DropPicture();  // over the budget: this one is decoded when painted
      // A dropped picture adds 0, so a smaller one after it may still fit: with 200 MB kept, a
      // picture of 100 MB is dropped, but a following one of 50 MB is kept.
      kept_bytes += block->KeptBytes();
      blocks_.push_back(std::move(block));
    } else {
      // Any object that is neither text nor graphic is treated as a line break.
      blocks_.push_back(std::make_unique<TLineFeedPaperBlock>(*this, object, bar_height));
    }
  }
  // Set only after the last object, so a build that throws halfway is started again from an empty
  // list.
  blocks_valid_ = true;
}

// Steps 1 and 4 to 6: blocks on lines, wrapped at the right limit, centred on their line.
void TPaperViewer::PlaceBlocks() {
  const int frame = border_ ? 2 : 0;
  // The limit is measured from the viewport's left side. The bar's width is taken off even when
  // the bar is hidden, so showing or hiding it never changes the wrapping, which could in turn
  // change the need for the bar. With a width of 300, no frame, an extent of 16 and a margin of 5
  // the limit is 279.
  const int right_limit = width() - frame - BevelThickness(beLeft) - BevelThickness(beRight) -
                          (no_scroll_bar_ ? 0 : ScrollBarExtent()) - margin_;

  TPaperLine line;
  line.Top = margin_;
  int x = margin_;
  const auto finish_line = [&](int next_block) {
    for (int i = line.FirstBlock; i < line.FirstBlock + line.BlockCount; ++i) {
      TPaperBlock& block = *blocks_[static_cast<size_t>(i)];
      // Centring has to wait until the line is finished, as only then is its height known. On a
      // line with Top 10 and Height 64, a block 19 high gets 10 + 32 - 9 = 33.
      block.Top = line.Top + line.Height / 2 - block.Height() / 2;
    }
    const int next_top = line.Top + line.Height + spacing_;
    lines_.push_back(line);
    line = TPaperLine{static_cast<int>(lines_.size()), next_top, 0, next_block, 0};
    x = margin_;
  };

  const int count = static_cast<int>(blocks_.size());
  for (int i = 0; i < count; ++i) {
    TPaperBlock& block = *blocks_[static_cast<size_t>(i)];
    const bool line_feed = block.Kind() == TPaperBlockKind::LineFeed;
    // Width leaves out trailing blanks while x moves on by Advance, so blanks may hang over the
    // limit without wrapping their word. With the limit at 279, x = 250, Width 28 and Advance 33,
    // the block stays (278) and the next one starts a new line. The BlockCount test lets a block
    // wider than the line stand alone instead of producing empty lines forever.
    if (!line_feed && line.BlockCount > 0 && x + block.Width() > right_limit) finish_line(i);
    block.Left = x;
    block.Line = line.Index;
    x += block.Advance();
    line.Height = std::max(line.Height, block.Height());
    ++line.BlockCount;
    // The line feed belongs to the line it ends, which gives an otherwise empty line its height.
    if (line_feed) finish_line(i + 1);
  }
  if (line.BlockCount > 0) finish_line(count);

  // The spacing after the last line is not counted. A paper without lines is just its top and
  // bottom margins.
  content_height_ =
      lines_.empty() ? 2 * margin_ : lines_.back().Top + lines_.back().Height + margin_;
}

// Step 7: range 0 .. ContentHeight - 1 with a page of the client height, so the bar shows only
// when the content is taller than the page.
void TPaperViewer::UpdateScrollRange() {
  const int page = ClientHeight();
  const int content = LaidOutHeight() + TrailingLineFeedHeight();
  scroll_bar_->setPageStep(std::max(1, page));
  scroll_bar_->setSingleStep(std::max(1, QFontMetrics(font()).height()));
  // The maximum is the largest offset, not the content height: content of 500 with a page of 200
  // gives 0 to 300. Qt pulls a value beyond the new range back into it.
  scroll_bar_->setRange(0, std::max(0, content - page));
  scroll_bar_->setVisible(content > page);
}

// A line feed at the very end opens an empty line that has no blocks and so no entry in lines_.
// Its room is added here: with a height of 19 and a spacing of 2, 21 pixels.
int TPaperViewer::TrailingLineFeedHeight() const {
  if (blocks_.empty() || blocks_.back()->Kind() != TPaperBlockKind::LineFeed) return 0;
  return blocks_.back()->Height() + spacing_;
}

// The height depends on the current width. Since EnsureLayout compares sizes, a caller may resize
// the viewer and ask at once, as TPaperQuestionForm::ApplySplit does, even while it is hidden.
int TPaperViewer::ContentHeight() {
  EnsureLayout();
  return LaidOutHeight() + TrailingLineFeedHeight();
}

// Needs a valid layout. The spacing between two lines counts to the lower one: with lines at 5 and
// 26, both 19 high, y = 24 finds the second.
TPaperViewer::TLineSearch TPaperViewer::FindLine(int y, int& index) const {
  index = -1;
  if (y < margin_) return TLineSearch::AboveContent;
  // content_height_ - margin_ is the bottom of the last line, so below it the search always finds
  // a line. Without lines the two tests cover every y, and lines_ is never searched.
  if (y >= content_height_ - margin_) return TLineSearch::BelowContent;
  const auto found =
      std::partition_point(lines_.begin(), lines_.end(),
                           [y](const TPaperLine& line) { return line.Top + line.Height <= y; });
  KV_ASSERT(found != lines_.end());
  index = static_cast<int>(found - lines_.begin());
  return TLineSearch::Found;
}

int TPaperViewer::LineCount() {
  EnsureLayout();
  return static_cast<int>(lines_.size());
}

QRect TPaperViewer::LineRect(int index) {
  EnsureLayout();
  KV_ASSERT(index >= 0 && index < static_cast<int>(lines_.size()));
  const TPaperLine& line = lines_[static_cast<size_t>(index)];
  int right = margin_;
  if (line.BlockCount > 0) {
    const TPaperBlock& last = *blocks_[static_cast<size_t>(line.FirstBlock + line.BlockCount - 1)];
    // Advance takes in the trailing blanks of the last block, so the rectangle can reach beyond
    // the wrapping limit.
    right = last.Left + last.Advance();
  }
  return QRect(margin_, line.Top, right - margin_, line.Height);
}

std::vector<TBlockGeometry> TPaperViewer::LineBlocks(int index) {
  EnsureLayout();
  KV_ASSERT(index >= 0 && index < static_cast<int>(lines_.size()));
  const TPaperLine& line = lines_[static_cast<size_t>(index)];
  std::vector<TBlockGeometry> result;
  for (int i = line.FirstBlock; i < line.FirstBlock + line.BlockCount; ++i) {
    const TPaperBlock& block = *blocks_[static_cast<size_t>(i)];
    TBlockGeometry geometry{block.Left,     block.Top,       block.Width(),
                            block.Height(), block.Advance(), block.Length(),
                            block.Kind(),   QString(),       true};
    if (const auto* text = dynamic_cast<const TTextPaperBlock*>(&block))
      geometry.text = text->Piece();
    if (const auto* graphic = dynamic_cast<const TGraphicPaperBlock*>(&block))
      geometry.decodable = graphic->Decodable();
    result.push_back(std::move(geometry));
  }
  return result;
}

// ---- Scrolling ----

int TPaperViewer::ScrollPosition() const { return scroll_bar_->value(); }

// The layout comes first because it sets the range; otherwise the position would be limited by the
// range of an outdated layout.
void TPaperViewer::SetScrollPosition(int position) {
  EnsureLayout();
  scroll_bar_->setValue(position);  // the bar keeps it within its range
  update();
}

std::optional<int> TPaperViewer::LineUpTarget(int offset) const {
  int index = -1;
  switch (FindLine(offset, index)) {
    case TLineSearch::AboveContent: return 0;
    case TLineSearch::BelowContent: return std::nullopt;
    case TLineSearch::Found: break;
  }
  const TPaperLine& line = lines_[static_cast<size_t>(index)];
  // A line cut by the top edge is brought fully into view first; otherwise the line above is. With
  // lines at 5, 26 and 47, offset 30 goes to 26, offset 26 goes to 5, and offset 5 goes to 0.
  if (line.Top < offset) return line.Top;
  return index == 0 ? 0 : lines_[static_cast<size_t>(index - 1)].Top;
}

std::optional<int> TPaperViewer::LineDownTarget(int offset) const {
  const int page = ClientHeight();
  const int bottom_edge = offset + page - 1;
  // The last offset, with the empty line after a closing line feed included. It is negative when
  // the content is shorter than the page, and the bar then limits it to 0.
  const int end = content_height_ + TrailingLineFeedHeight() - page;
  int index = -1;
  switch (FindLine(bottom_edge, index)) {
    case TLineSearch::AboveContent: return std::nullopt;
    case TLineSearch::BelowContent: return end;
    case TLineSearch::Found: break;
  }
  // A line's bottom is its last pixel row, like the bottom edge.
  const auto bottom_of = [this](int i) {
    const TPaperLine& line = lines_[static_cast<size_t>(i)];
    return line.Top + line.Height - 1;
  };
  // A line cut by the bottom edge is completed first; if it already ends there, the next line is
  // shown whole. With a page of 100 at offset 0 the edge is row 99: a line ending at row 107 gives
  // 108 - 100 = 8. From there the next line, ending at row 128, gives 29.
  if (bottom_of(index) != bottom_edge) return bottom_of(index) + 1 - page;
  if (index + 1 < static_cast<int>(lines_.size())) return bottom_of(index + 1) + 1 - page;
  return end;
}

void TPaperViewer::ScrollLineUp() {
  EnsureLayout();
  if (const std::optional<int> target = LineUpTarget(ScrollPosition())) SetScrollPosition(*target);
}

void TPaperViewer::ScrollLineDown() {
  EnsureLayout();
  if (const std::optional<int> target = LineDownTarget(ScrollPosition()))
    SetScrollPosition(*target);
}

void TPaperViewer::ScrollPageUp() { SetScrollPosition(ScrollPosition() - ClientHeight()); }

void TPaperViewer::ScrollPageDown() { SetScrollPosition(ScrollPosition() + ClientHeight()); }

void TPaperViewer::ScrollToTop() { SetScrollPosition(0); }

// No limits are needed here: for content shorter than the viewport the difference is negative and
// the bar turns it into 0.
void TPaperViewer::ScrollToBottom() { SetScrollPosition(ContentHeight() - ClientHeight()); }

// The bar's arrows follow the line rules above; its page, thumb and end actions already move by
// the page (the client height), to the track position and to the ends. Qt calls this after it
// has moved the slider for the action and before it sets the value from the slider.
void TPaperViewer::ScrollBarAction(int action) {
  if (action != QAbstractSlider::SliderSingleStepSub &&
      action != QAbstractSlider::SliderSingleStepAdd)
    return;
  EnsureLayout();
  const int offset = scroll_bar_->value();
  const std::optional<int> target = action == QAbstractSlider::SliderSingleStepSub
                                        ? LineUpTarget(offset)
                                        : LineDownTarget(offset);
  // value() is still the position before the step, and Qt takes the new value from the slider
  // afterwards. Setting the slider back to the old offset when there is no target cancels Qt's own
  // step.
  scroll_bar_->setSliderPosition(target.value_or(offset));
  update();
}

bool TPaperViewer::ScrollByWheel(Qt::KeyboardModifiers shift, int wheelDelta,
                                 QPoint mousePosition) {
  Q_UNUSED(shift);
  Q_UNUSED(mousePosition);
  // False means there is nothing to scroll, and the caller can then pass the turn on. At either
  // end of a scrollable paper the result is still true, so the turn does not move a parent
  // instead.
  if (no_scroll_bar_ || ContentHeight() <= ClientHeight()) return false;
  SetScrollPosition(ScrollPosition() - wheelDelta / kWheelDivisor);
  return true;
}

// ---- Painting ----

void TPaperViewer::paintEvent(QPaintEvent* event) {
  EnsureLayout();
  QPainter painter(this);
  PaintFrame(painter);

  const QRect viewport = ViewportRect();
  const QRect clip = event->rect() & viewport;
  if (clip.isEmpty()) return;

  const qreal ratio = devicePixelRatioF();
  const QSize needed = clip.size() * ratio;
  // The buffer is counted in device pixels and only grows, so small repaints reuse it. It can be
  // larger than the clip, which is why only its top-left part is filled and copied below.
  if (buffer_.width() < needed.width() || buffer_.height() < needed.height()) {
    buffer_ = QPixmap(needed.expandedTo(buffer_.size()));
  }
  buffer_.setDevicePixelRatio(ratio);
  {
    // This painter must end before the buffer is drawn on the widget, hence the inner block.
    QPainter canvas(&buffer_);
    canvas.setClipRect(QRect(QPoint(0, 0), clip.size()));
    canvas.fillRect(QRect(QPoint(0, 0), clip.size()), color_);
    canvas.setFont(TextFont());
    canvas.setPen(palette().color(QPalette::WindowText));

    // Lines that meet the clip rectangle, in content coordinates.
    const int offset = ScrollPosition();
    const int clip_top = clip.top() - viewport.top() + offset;
    const int clip_bottom = clip.bottom() - viewport.top() + offset;
    const auto first = std::partition_point(
        lines_.begin(), lines_.end(),
        [clip_top](const TPaperLine& line) { return line.Top + line.Height <= clip_top; });
    // clip_bottom is the last pixel row inside the clip, so a line starting exactly on it still
    // has to be painted.
    const auto last = std::partition_point(
        first, lines_.end(),
        [clip_bottom](const TPaperLine& line) { return line.Top <= clip_bottom; });
    // The place of content point (0, 0) in the buffer. With the viewport at y = 0, the clip at y =
    // 40 and an offset of 100 it is -140, so a block with Top 150 is painted at buffer row 10,
    // which is widget row 50.
    const QPoint origin = viewport.topLeft() - clip.topLeft() - QPoint(0, offset);
    for (auto line = first; line != last; ++line) {
      for (int i = line->FirstBlock; i < line->FirstBlock + line->BlockCount; ++i) {
        const TPaperBlock& block = *blocks_[static_cast<size_t>(i)];
        block.Paint(canvas, origin + QPoint(block.Left, block.Top));
      }
    }
  }
  // The source rectangle is in the buffer's device pixels, unlike the target point, so the size is
  // multiplied by the ratio.
  painter.drawPixmap(clip.topLeft(), buffer_, QRectF(QPointF(0, 0), QSizeF(clip.size()) * ratio));
}

// The one-pixel border and the bevel, outside the viewport.
void TPaperViewer::PaintFrame(QPainter& painter) {
  QRect edge = rect();
  if (border_) {
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom sides one pixel beyond the rectangle's size, so
    // it is made smaller by one to stay inside the widget.
    painter.drawRect(edge.adjusted(0, 0, -1, -1));
    edge.adjust(1, 1, -1, -1);
  }
  if (bevel_kind_ == TBevelKind::None) return;
  const QColor light = palette().color(QPalette::Light);
  const QColor dark = palette().color(QPalette::Dark);
  const QColor face = palette().color(QPalette::Button);
  // The outer cut comes first because edge shrinks inward with every step.
  for (TBevelCut cut : {bevel_outer_, bevel_inner_}) {
    if (cut == TBevelCut::None) continue;
    for (int step = 0; step < bevel_width_; ++step) {
      const QColor top_left = cut == TBevelCut::Lowered  ? dark
                              : cut == TBevelCut::Raised ? light
                                                         : face;
      const QColor bottom_right = cut == TBevelCut::Lowered  ? light
                                  : cut == TBevelCut::Raised ? dark
                                                             : face;
      if (bevel_edges_ & beLeft) {
        painter.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), top_left);
      }
      if (bevel_edges_ & beTop) {
        painter.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), top_left);
      }
      if (bevel_edges_ & beRight) {
        painter.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), bottom_right);
      }
      if (bevel_edges_ & beBottom) {
        painter.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), bottom_right);
      }
      // Only sides that have a bevel move in, which keeps the painted thickness equal to what
      // BevelThickness takes from the viewport.
      edge.adjust(bevel_edges_ & beLeft ? 1 : 0, bevel_edges_ & beTop ? 1 : 0,
                  bevel_edges_ & beRight ? -1 : 0, bevel_edges_ & beBottom ? -1 : 0);
    }
  }
}

// ---- Events ----

bool TPaperViewer::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange: InvalidateLayout(); break;
    case QEvent::FontChange: InvalidateBlocks(); break;
    // Another style can have a scroll bar of another width, which changes both the bar's place and
    // the wrapping limit. The blocks stay, as they do not depend on it.
    case QEvent::StyleChange:
      PlaceScrollBar();
      InvalidateLayout();
      break;
    default: break;
  }
  return QWidget::event(event);
}

// A wheel turn over the scroll bar scrolls by the viewer's rule, as over the rest of the viewer.
bool TPaperViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_bar_ && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // If the viewer has nothing to scroll, the event goes on to the bar's normal handling.
    if (ScrollByWheel(wheel->modifiers(), wheel->angleDelta().y(),
                      scroll_bar_->mapTo(this, wheel->position().toPoint()))) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TPaperViewer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceScrollBar();
  InvalidateLayout();
  EnsureLayout();
  // A focused viewer returns to the top if the resize leaves the first line's top above the
  // viewport: with Top 5, position 6 goes to 0 and position 5 stays. During a click this is held
  // back, so the text does not move away under the mouse.
  if (hasFocus() && !click_focus_ && !lines_.empty() && lines_.front().Top < ScrollPosition())
    SetScrollPosition(0);
}

void TPaperViewer::wheelEvent(QWheelEvent* event) {
  if (ScrollByWheel(event->modifiers(), event->angleDelta().y(), event->position().toPoint()))
    event->accept();
  else
    event->ignore();
}

void TPaperViewer::mousePressEvent(QMouseEvent* event) {
  const QPoint at = ClientPoint(event->position());
  if (event->button() == Qt::LeftButton) {
    left_pressed_ = true;
    if (!hasFocus() && focusPolicy() != Qt::NoFocus && isEnabled()) {
      // Set around setFocus so that a resize caused by a focus handler does not scroll the paper
      // before the pressed point is looked up.
      click_focus_ = true;
      setFocus(Qt::MouseFocusReason);
    }
    click_focus_ = false;

    EnsureLayout();
    int index = -1;
    if (FindLine(at.y() + ScrollPosition(), index) == TLineSearch::Found) {
      const TPaperLine& line = lines_[static_cast<size_t>(index)];
      for (int i = line.FirstBlock; i < line.FirstBlock + line.BlockCount; ++i) {
        const TPaperBlock& block = *blocks_[static_cast<size_t>(i)];
        // Trailing blanks count as content, and y was matched against the line rather than the
        // block, so the space above a low block on a tall line counts too.
        if (at.x() >= block.Left && at.x() < block.Left + block.Advance()) {
          // The handler may change the paper, which destroys the blocks and lines at once. The
          // loop therefore ends right after it without using line or block again.
          if (on_content_click_) on_content_click_(*this);
          break;
        }
      }
    }
  }
  click_focus_ = false;
  // A copy is walked, so a listener that adds another one during the call does not disturb the
  // loop.
  const std::vector<IPaperViewerMouseListener*> listeners = listeners_;
  for (IPaperViewerMouseListener* listener : listeners)
    listener->MouseDown(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void TPaperViewer::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = ClientPoint(event->position());
  const std::vector<IPaperViewerMouseListener*> listeners = listeners_;
  for (IPaperViewerMouseListener* listener : listeners)
    listener->MouseMove(*this, event->modifiers(), at.x(), at.y());
}

void TPaperViewer::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = ClientPoint(event->position());
  if (event->button() == Qt::LeftButton) {
    // A click needs both press and release within the whole widget, its frame included. The flag
    // is cleared before the handler runs, so a later release without a press is no click.
    const bool clicked = left_pressed_ && rect().contains(event->position().toPoint());
    left_pressed_ = false;
    if (clicked && on_click_) on_click_(*this);
  }
  const std::vector<IPaperViewerMouseListener*> listeners = listeners_;
  for (IPaperViewerMouseListener* listener : listeners)
    listener->MouseUp(*this, event->button(), event->modifiers(), at.x(), at.y());
}

void TPaperViewer::focusInEvent(QFocusEvent* event) {
  // Qt gives the focus on a press before the press arrives; the press's handling ends it.
  if (event->reason() == Qt::MouseFocusReason) click_focus_ = true;
  QWidget::focusInEvent(event);
  update();
}

void TPaperViewer::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

// The viewer keeps the arrow keys (they do not move the focus or scroll a parent); read-only, no
// key changes it.
void TPaperViewer::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: event->accept(); return;
    default: QWidget::keyPressEvent(event);
  }
}

}  // namespace kv
