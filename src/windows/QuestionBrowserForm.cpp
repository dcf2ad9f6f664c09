/*
 * Runs a modal pop-up list and returns the position the student clicked, or -1. BrowseQuestions
 * makes the form, places it, fills it, marks the current line and then enters exec; the order
 * matters because scrolling to the current line needs both the list's size and its items. A line's
 * row is also its index in the input vector and the position returned. The form follows the mouse
 * through an event filter on the list's viewport and keeps the current and hot rows in the
 * delegate, which reads them when it paints.
 */
#include "windows/QuestionBrowserForm.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include "ui/QtText.h"

namespace kv {

namespace {

const QColor kFormColor(212, 208, 200);
const QColor kTitleColor(240, 202, 166);
const QColor kHotColor(0, 0, 255);
const QColor kCurrentColor(128, 0, 0);
const QColor kAnsweredColor(128, 128, 128);
const QColor kPlainColor(0, 0, 0);

// Design geometry (client coordinates of the 495 x 323 form).
constexpr int kTitleHeight = 18;
// Gap between the list's bottom and the form's: 323 - 288 = 35 pixels, which Arrange keeps at
// other heights.
constexpr int kListBottomGap = TQuestionBrowserForm::DesignHeight - 288;  // list ends at 288
// Arrange turns these into distances from the right and bottom edges, 495 - 415 = 80 and 323 - 293
// = 30, so the 75 x 23 button has 5 pixels to its right and 7 below it.
constexpr int kCloseLeft = 415;
constexpr int kCloseTop = 293;
constexpr int kCloseWidth = 75;
constexpr int kCloseHeight = 23;

// Painting, measuring and the tool tip all take the text from here, so they agree on what a line
// says.
QString LineText(const QModelIndex& index) { return index.data(Qt::DisplayRole).toString(); }

}  // namespace

int BrowseQuestions(const QRect& screenRect, const std::vector<TBrowsedQuestion>& lines,
                    int current, QWidget* parent) {
  // Held by a guarded pointer: the parent may be destroyed while the browser is open.
  QPointer<TQuestionBrowserForm> form = new TQuestionBrowserForm(parent);
  form->PlaceOn(screenRect);
  form->SetLines(lines);
  form->SetCurrentPosition(current);
  form->exec();
  // A null guard means the form was destroyed during exec: there is nothing left to read or
  // delete.
  if (!form) return -1;
  const int chosen = form->ChosenPosition();
  delete form;
  return chosen;
}

// ---------------------------------------------------------------------------------------------
// TQuestionLineDelegate

QColor TQuestionLineDelegate::LineColor(bool hot, bool current, bool answered) {
  // The order sets the precedence: a line that is hot, current and answered at once is blue, and
  // turns maroon when the mouse leaves it.
  if (hot) return kHotColor;
  if (current) return kCurrentColor;
  return answered ? kAnsweredColor : kPlainColor;
}

// Counts the indent as paint does, so the tip appears for the lines paint shortens: in a width of
// 100, a text of 98 pixels fits and one of 99 does not.
bool TQuestionLineDelegate::TextFits(const QModelIndex& index, const QFont& font, int width) const {
  return TextIndent + QFontMetrics(font).horizontalAdvance(LineText(index)) <= width;
}

// Draws the whole line without calling the base class, so no selection or focus marks appear.
void TQuestionLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const int row = index.row();
  const bool hot = row == hot_row_;
  QFont font = option.font;
  font.setUnderline(hot);
  const QRect text_rect = option.rect.adjusted(TextIndent, 0, 0, 0);
  const QString text =
      QFontMetrics(font).elidedText(LineText(index), Qt::ElideRight, text_rect.width());

  // The view uses the same painter for other lines; the font and pen set here must not carry over
  // to them.
  painter->save();
  painter->fillRect(option.rect, option.palette.color(QPalette::Base));
  painter->setFont(font);
  painter->setPen(LineColor(hot, row == current_row_, index.data(AnsweredRole).toBool()));
  painter->drawText(text_rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  painter->restore();
}

// The column width is fixed by FitColumn, so what matters here is the height: the font's height
// plus 4 pixels.
QSize TQuestionLineDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  const QFontMetrics metrics(option.font);
  return QSize(TextIndent + metrics.horizontalAdvance(LineText(index)), metrics.height() + 4);
}

bool TQuestionLineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  if (TextFits(index, option.font, option.rect.width())) {
    // Removes a tip that may still be showing for another line.
    QToolTip::hideText();
  } else {
    // The rectangle ties the tip to this line: it disappears once the mouse leaves it.
    QToolTip::showText(event->globalPos(), LineText(index), view->viewport(), option.rect);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// TQuestionBrowserForm

TQuestionBrowserForm::TQuestionBrowserForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("QuestionBrowserForm"));
  setWindowTitle(QStringLiteral("Обзор вопросов"));
  QFont form_font = font();
  form_font.setPixelSize(11);
  setFont(form_font);
  QPalette form_palette = palette();
  form_palette.setColor(QPalette::Window, kFormColor);
  setPalette(form_palette);
  setAutoFillBackground(true);
  resize(DesignWidth, DesignHeight);

  pnl_questions_ = new QFrame(this);
  pnl_questions_->setObjectName(QStringLiteral("pnlQuestions"));
  pnl_questions_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pnl_questions_->setLineWidth(1);

  label1_ = new QLabel(QStringLiteral(" Обзор вопросов"), pnl_questions_);
  label1_->setObjectName(QStringLiteral("Label1"));
  QFont title_font = label1_->font();
  title_font.setBold(true);
  label1_->setFont(title_font);
  QPalette title_palette = label1_->palette();
  title_palette.setColor(QPalette::Window, kTitleColor);
  title_palette.setColor(QPalette::WindowText, Qt::black);
  label1_->setPalette(title_palette);
  // Without this the label would not paint its Window colour and the title bar would show the
  // panel behind it.
  label1_->setAutoFillBackground(true);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  lv_questions_ = new QTreeWidget(pnl_questions_);
  lv_questions_->setObjectName(QStringLiteral("lvQuestions"));
  lv_questions_->setColumnCount(1);
  lv_questions_->setHeaderLabels({QStringLiteral("Обзор вопросов")});
  lv_questions_->setHeaderHidden(true);
  lv_questions_->header()->setStretchLastSection(false);
  lv_questions_->header()->setSectionResizeMode(QHeaderView::Fixed);
  lv_questions_->header()->setSectionsClickable(false);
  lv_questions_->setRootIsDecorated(false);
  lv_questions_->setIndentation(0);
  lv_questions_->setItemsExpandable(false);
  // sizeHint gives the same height for every line, so the view may measure one and reuse the
  // result.
  lv_questions_->setUniformRowHeights(true);
  lv_questions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv_questions_->setSelectionMode(QAbstractItemView::NoSelection);
  // The column is never wider than the list's client area: no horizontal scrolling.
  lv_questions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A view does not own its delegate; making the list its parent frees the two together.
  delegate_ = new TQuestionLineDelegate(lv_questions_);
  lv_questions_->setItemDelegate(delegate_);
  // Without tracking, moves arrive only while a button is held, and the hot line would not follow
  // a free mouse.
  lv_questions_->viewport()->setMouseTracking(true);
  lv_questions_->viewport()->installEventFilter(this);
  connect(lv_questions_, &QAbstractItemView::clicked, this, &TQuestionBrowserForm::ChooseLine);
  // Scrolling by the wheel or the keyboard moves another line under a resting mouse.
  connect(lv_questions_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    QWidget* viewport = lv_questions_->viewport();
    // The list also scrolls when the mouse is elsewhere, for instance from ScrollCurrentIntoView;
    // no line becomes hot then.
    if (!viewport->underMouse()) return;
    const QModelIndex index = lv_questions_->indexAt(viewport->mapFromGlobal(QCursor::pos()));
    SetHotRow(index.isValid() ? index.row() : -1);
  });

  btn_close_ = new QToolButton(pnl_questions_);
  btn_close_->setObjectName(QStringLiteral("btnClose"));
  btn_close_->setText(QStringLiteral("Закрыть"));
  btn_close_->setAutoRaise(true);
  // Keyboard focus stays off the button, so a click on it does not take the focus from the list.
  btn_close_->setFocusPolicy(Qt::NoFocus);
  connect(btn_close_, &QToolButton::clicked, this, &QDialog::reject);

  // Comes last because Arrange uses the panel, label, list and button, whose pointers are unset
  // until created above.
  Arrange();
}

void TQuestionBrowserForm::PlaceOn(const QRect& screenRect) {
  setGeometry(screenRect);
  // A hidden window gets its resize event only when shown; the column width needs the list's
  // size now.
  Arrange();
  FitColumn();
}

// Clearing deletes the old items but leaves the delegate's current and hot rows as they were, so
// set the current position again after refilling.
void TQuestionBrowserForm::SetLines(const std::vector<TBrowsedQuestion>& lines) {
  lv_questions_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i) {
    // The shown number is one more than the position: the first entry reads "1. " but is row 0.
    auto* item = new QTreeWidgetItem(
        {QString::number(i + 1) + QStringLiteral(". ") + ToQString(lines[i].Text)});
    item->setData(0, TQuestionLineDelegate::AnsweredRole, lines[i].Answered);
    // Enabled but not selectable: the selection model refuses every request to select a line,
    // whoever makes it (keyboard, mouse or code).
    item->setFlags(Qt::ItemIsEnabled);
    items.append(item);
  }
  // The tree takes ownership of the items here.
  lv_questions_->addTopLevelItems(items);
}

// A position outside the list is still stored and returned by CurrentPosition, but it matches no
// painted row and causes no scrolling.
void TQuestionBrowserForm::SetCurrentPosition(int position) {
  delegate_->SetCurrentRow(position);
  lv_questions_->viewport()->update();
  ScrollCurrentIntoView();
}

int TQuestionBrowserForm::CurrentPosition() const { return delegate_->CurrentRow(); }

void TQuestionBrowserForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Arrange();
}

bool TQuestionBrowserForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lv_questions_->viewport()) {
    if (event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      // The event's position is relative to the viewport, which is what indexAt expects.
      const QModelIndex index = lv_questions_->indexAt(move->position().toPoint());
      SetHotRow(index.isValid() ? index.row() : -1);
    } else if (event->type() == QEvent::Leave) {
      SetHotRow(-1);
    }
  }
  // The filter only watches: mouse events go on to the list, which needs them to report clicks.
  return QDialog::eventFilter(watched, event);
}

// The panel fills the form; the title spans its top inside the bevel, the list the rest down to
// its design distance from the bottom, and the close button keeps its distances to the right and
// bottom edges.
void TQuestionBrowserForm::Arrange() {
  pnl_questions_->setGeometry(rect());
  const QRect inner = pnl_questions_->contentsRect();
  label1_->setGeometry(inner.left(), inner.top(), inner.width(), kTitleHeight);
  const int list_top = inner.top() + kTitleHeight;
  // At the design size, with a bevel of 1, the list starts at 1 + 18 = 19 and is 323 - 35 - 19 =
  // 269 high, ending at 288. The lower bound of 0 covers a form too short for a list.
  lv_questions_->setGeometry(inner.left(), list_top, inner.width(),
                             std::max(0, height() - kListBottomGap - list_top));
  btn_close_->setGeometry(width() - (DesignWidth - kCloseLeft),
                          height() - (DesignHeight - kCloseTop), kCloseWidth, kCloseHeight);
}

// Reserves the scroll bar's width whether or not the bar is showing, so the text area does not
// depend on the number of lines. With a list 493 wide, a frame of 1 and a bar of 16, the column
// gets 493 - 2 - 16 = 475. Polishing first lets the style settle the sizes read here.
void TQuestionBrowserForm::FitColumn() {
  lv_questions_->ensurePolished();
  const int client_width = lv_questions_->width() - 2 * lv_questions_->frameWidth();
  const int bar_width =
      lv_questions_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv_questions_);
  lv_questions_->setColumnWidth(0, std::max(0, client_width - bar_width));
}

void TQuestionBrowserForm::ScrollCurrentIntoView() {
  const int row = delegate_->CurrentRow();
  if (row < 0 || row >= lv_questions_->topLevelItemCount()) return;
  lv_questions_->scrollToItem(lv_questions_->topLevelItem(row), QAbstractItemView::EnsureVisible);
}

void TQuestionBrowserForm::SetHotRow(int row) {
  // Moves within one line end here, without a repaint.
  if (row == delegate_->HotRow()) return;
  delegate_->SetHotRow(row);
  QWidget* viewport = lv_questions_->viewport();
  if (row >= 0) {
    viewport->setCursor(Qt::PointingHandCursor);
  } else {
    viewport->unsetCursor();
  }
  viewport->update();
}

void TQuestionBrowserForm::ChooseLine(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Stored before accept, which ends the exec that BrowseQuestions is waiting in.
  chosen_ = index.row();
  accept();
}

}  // namespace kv
