/*
 * Builds, lays out and fills the results window. The constructor makes the controls with the
 * design's places, and SetUp then copies the result and the questions, fills the pages and hides
 * what the policy withholds. FillSummary records the summary's closing up in a few layout fields,
 * which ArrangeSummary reads again at every resize. The window places its direct controls from its
 * own resize event, which resizes the tab pages; their resizes come back through eventFilter,
 * where the page contents are placed. Closing happens in two steps: CloseQuery records that the
 * program is to end, and the destructor asks the shell for it.
 */
#include "windows/kvSessionResultForm.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "model/Question.h"
#include "persist/Assert.h"
#include "persist/ObjectStreaming.h"
#include "persist/TextUtils.h"
#include "session/kvStudentSessionResult.h"
#include "ui/MainForm.h"
#include "ui/ProgramInfo.h"
#include "ui/QtText.h"
#include "ui/UiHelpers.h"
#include "views/QuestionForm.h"
#include "views/ViewColors.h"
#include "windows/ResultDiagram.h"
#include "windows/ResultPieChart.h"
#include "windows/ResultTexts.h"
#include "windows/SessionResultStrings.h"

namespace kv {

namespace {

const QColor kCaptionColor(128, 128, 128);  // clGray
const QColor kSiteHotColor(0, 0, 255);

// Summary page: the caption column (right-aligned) and the edit column.
constexpr int kCaptionLeft = 216;
// The captions end at 216 + 152 = 368, 8 pixels before the edits.
constexpr int kCaptionWidth = 152;
constexpr int kEditLeft = 376;
constexpr int kRowHeight = 24;
constexpr int kSmallRowHeight = 18;
constexpr int kRightMargin = 9;  // 640-wide page, content ends at 631
constexpr int kResultTop = 160;
// One row step (32 pixels) below kResultTop, so the mark row can take over the result row's place
// exactly.
constexpr int kMarkTop = 192;
constexpr int kBevel1Top = 144;
constexpr int kBevel1Left = 258;
constexpr int kBevel2Top = 232;
constexpr int kQuestionCountTop = 248;
constexpr int kWeightRightTop = 272;

// The size is in pixels, not points, because the rows the text must fit have fixed pixel heights.
QFont ArialFont(int pixels, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// `text` is UTF-8 and `name` Latin-1. The label gets no place here; ArrangeSummary gives it one.
QLabel* Caption(QWidget* parent, const char* name, const char* text, const QFont& font) {
  auto* label = new QLabel(Utf8ToQString(text), parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QPalette colors = label->palette();
  colors.setColor(QPalette::WindowText, kCaptionColor);
  label->setPalette(colors);
  return label;
}

// A read-only edit without a border or a background of its own.
QLineEdit* ValueEdit(QWidget* parent, const char* name, const QFont& font) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setFont(font);
  edit->setFrame(false);
  // Read-only rather than disabled, so the user can still select and copy the value.
  edit->setReadOnly(true);
  edit->setTextMargins(0, 0, 0, 0);
  QPalette colors = edit->palette();
  colors.setColor(QPalette::Base, Qt::transparent);
  edit->setPalette(colors);
  return edit;
}

QFrame* TopLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The y axis points down, so the upward triangle has its tip at y = 2 and its base at y = 7.
QPixmap SortPixmap(bool ascending) {
  QPixmap pixmap(9, 9);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(64, 64, 64));
  const QPolygonF up({QPointF(0.5, 7), QPointF(8.5, 7), QPointF(4.5, 2)});
  const QPolygonF down({QPointF(0.5, 2), QPointF(8.5, 2), QPointF(4.5, 7)});
  painter.drawPolygon(ascending ? up : down);
  return pixmap;
}

// Previews the keys of every control of one window, as the application's event filter, and
// swallows Alt (which would open a menu) and F10.
class TMenuKeyFilter : public QObject {
 public:
  // The window owns the filter as its parent. Installed on the application, the filter sees a key
  // before the control that has the focus does.
  explicit TMenuKeyFilter(QWidget* window) : QObject(window), window_(window) {
    qApp->installEventFilter(this);
  }
  ~TMenuKeyFilter() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Qt sends ShortcutOverride ahead of a key press, so it is handled along with the press and
    // the release. Events of these three types are QKeyEvent objects, which the cast below relies
    // on.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
      return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The application filter also sees events of objects that are not widgets, so isWidgetType
    // must come before the cast. Keys typed in another top-level window pass through, since
    // window() differs there.
    return (key == Qt::Key_Alt || key == Qt::Key_F10) && watched->isWidgetType() &&
           static_cast<QWidget*>(watched)->window() == window_;
  }

 private:
  QWidget* window_;
};

}  // namespace

TkvSessionResultForm::TkvSessionResultForm(QWidget* parent)
    : TBasicForm(parent), open_document_([](const QString& address) { OpenDocument(address); }) {
  // Closing deletes the object, so the window must be created with new and not be used after it
  // has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Utf8ToQString("Результаты тестирования"));
  QFont form_font = QApplication::font();
  form_font.setPixelSize(11);
  setFont(form_font);
  setMinimumSize(DesignWidth, DesignHeight);
  resize(DesignWidth, DesignHeight);
  // The design's places of the parts that can move. FillSummary changes them when rows are
  // withheld.
  bevel1_left_ = kBevel1Left;
  bevel2_top_ = kBevel2Top;
  mark_top_ = kMarkTop;
  BuildForm();
  SetFullScreen(true);
  // Without a window manager nothing maximizes a window; the work area is its size either way.
  if (const QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
  // Adding the flag to the current state keeps the other state bits.
  setWindowState(windowState() | Qt::WindowMaximized);
  lbl_site_->setToolTip(QString::fromLatin1(TProgramInfo::WebSiteAddress()));
  EnableDoubleBuffering(this);
  // No pointer is kept: the filter is deleted with the window's other children.
  new TMenuKeyFilter(this);
}

TkvSessionResultForm::~TkvSessionResultForm() {
  // The view goes first, while the question copies and the controls still exist.
  view_.reset();
  if (!close_confirmed_) return;
  // The shell may already be gone, and while it is closing everything a second request is not
  // wanted.
  TMainForm* shell = TMainForm::Instance();
  if (shell && !shell->ClosingAll()) shell->PostCloseRequest();
}

QString TkvSessionResultForm::ProductLinkAddress() {
  // The two parts are joined as they are, with no separator added.
  return QString::fromLatin1(TProgramInfo::WebSiteAddress()) +
         QStringLiteral("redirect-from-player");
}

QIcon TkvSessionResultForm::SortImage(int index) {
  // Made at the first call, because a QPixmap needs the application object to exist. The order
  // follows the index: 0 descending, 1 ascending.
  static const QIcon images[] = {QIcon(SortPixmap(false)), QIcon(SortPixmap(true))};
  KV_ASSERT(index == 0 || index == 1);
  return images[index];
}

TQuestion& TkvSessionResultForm::QuestionCopy(int index) const {
  // When question results are withheld there are no copies, so every index fails here.
  KV_ASSERT(index >= 0 && index < QuestionCount());
  return *questions_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------------------------------------
// Building the controls

void TkvSessionResultForm::BuildForm() {
  pgc_results_ = new QTabWidget(this);
  pgc_results_->setObjectName(QStringLiteral("pgcResults"));
  ts_summary_ = new QWidget();
  ts_summary_->setObjectName(QStringLiteral("tsSummary"));
  ts_questions_ = new QWidget();
  ts_questions_->setObjectName(QStringLiteral("tsQuestions"));
  ts_sections_ = new QWidget();
  ts_sections_->setObjectName(QStringLiteral("tsSections"));
  pgc_results_->addTab(ts_summary_, Utf8ToQString("Общий итог"));
  pgc_results_->addTab(ts_questions_, Utf8ToQString("Вопросы"));
  pgc_results_->addTab(ts_sections_, Utf8ToQString("Разделы"));
  // The pages have no layout manager; their Resize events are what places their controls.
  for (QWidget* page : {ts_summary_, ts_questions_, ts_sections_}) page->installEventFilter(this);
  // Connected after the tabs are added, because adding the first tab already changes the current
  // page, and PageChanged would then run before the pages have their controls.
  connect(pgc_results_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

  BuildSummary();
  BuildQuestionsPage();
  BuildSectionsPage();

  lbl_about_ = new QLabel(Utf8ToQString("Тест создан в среде"), this);
  lbl_about_->setObjectName(QStringLiteral("lblAbout"));
  lbl_about_->hide();
  lbl_site_ = new QLabel(Utf8ToQString("Кван"), this);
  lbl_site_->setObjectName(QStringLiteral("lblSite"));
  QFont site_font = lbl_site_->font();
  site_font.setUnderline(true);
  lbl_site_->setFont(site_font);
  lbl_site_->setCursor(Qt::PointingHandCursor);
  // Gives the link its gray resting color.
  SetSiteHot(false);
  lbl_site_->installEventFilter(this);
  lbl_site_->hide();

  btn_close_ = new QPushButton(Utf8ToQString("Закрыть"), this);
  btn_close_->setObjectName(QStringLiteral("btnClose"));
  // A focused button answers Enter as well as Space, as buttons of the desktop do (Qt does so by
  // itself only inside a dialog).
  btn_close_->setAutoDefault(true);
  connect(btn_close_, &QPushButton::clicked, this, &QWidget::close);
}

void TkvSessionResultForm::BuildSummary() {
  QWidget* page = ts_summary_;
  pbx_chart_ = new TResultPieChart(page);
  pbx_chart_->setObjectName(QStringLiteral("pbxChart"));
  // The one summary control with a fixed place. It ends at x = 208, 8 pixels before the captions.
  pbx_chart_->setGeometry(8, 14, 200, 200);

  const QFont caption = ArialFont(19, false);
  const QFont small = ArialFont(13, true);
  lbl_user_name_ = Caption(page, "lblUserName", "Тестируемый:", caption);
  edt_user_name_ = ValueEdit(page, "edtUserName", caption);
  lbl_group_name_ = Caption(page, "lblGroupName", "Группа:", caption);
  edt_group_name_ = ValueEdit(page, "edtGroupName", caption);
  lbl_test_name_ = Caption(page, "lblTestName", "Тест:", caption);
  edt_test_name_ = ValueEdit(page, "edtTestName", caption);
  lbl_reg_date_ = Caption(page, "lblRegDate", "Дата:", caption);
  edt_reg_date_ = ValueEdit(page, "edtRegDate", caption);
  bevel1_ = TopLine(page, "Bevel1");
  lbl_part_right_ = Caption(page, "lblPartRight", "Итог:", caption);
  edt_part_right_ = ValueEdit(page, "edtPartRight", caption);
  lbl_mark_ = Caption(page, "lblMark", "Оценка:", caption);
  edt_mark_ = ValueEdit(page, "edtMark", caption);
  bevel2_ = TopLine(page, "Bevel2");
  lbl_question_count_ = Caption(page, "lblQuestionCount", "Предложено вопросов:", small);
  edt_question_count_ = ValueEdit(page, "edtQuestionCount", small);
  lbl_weight_right_ = Caption(page, "lblWeightRight", "Набрано баллов:", small);
  edt_weight_right_ = ValueEdit(page, "edtWeightRight", small);
  // Screen readers name each value after its caption.
  const std::pair<QLabel*, QLineEdit*> rows[] = {
      {lbl_user_name_, edt_user_name_},           {lbl_group_name_, edt_group_name_},
      {lbl_test_name_, edt_test_name_},           {lbl_reg_date_, edt_reg_date_},
      {lbl_part_right_, edt_part_right_},         {lbl_mark_, edt_mark_},
      {lbl_question_count_, edt_question_count_}, {lbl_weight_right_, edt_weight_right_}};
  for (const auto& [label, value] : rows) label->setBuddy(value);
}

void TkvSessionResultForm::resizeEvent(QResizeEvent* event) {
  TBasicForm::resizeEvent(event);
  // Resizing the tab widget here resizes its pages, which leads to ArrangeSummary through
  // eventFilter.
  ArrangeForm();
}

void TkvSessionResultForm::showEvent(QShowEvent* event) {
  TBasicForm::showEvent(event);
  // A later show, such as a return from the minimized state, leaves the focus where the user put
  // it.
  if (focus_given_) return;
  // The close button has the focus first.
  focus_given_ = true;
  btn_close_->setFocus(Qt::OtherFocusReason);
}

// The focus given in showEvent does not survive the window's first activation when it is shown
// while another window is active (as after the testing window's confirmation), so the close
// button takes it again then: the keyboard must reach it first.
void TkvSessionResultForm::changeEvent(QEvent* event) {
  TBasicForm::changeEvent(event);
  // Font and title changes also arrive here, some from the constructor before btn_close_ exists,
  // so the event type is tested first.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || activated_) return;
  activated_ = true;
  btn_close_->setFocus(Qt::ActiveWindowFocusReason);
}

void TkvSessionResultForm::ArrangeForm() {
  const int w = width();
  const int h = height();
  // The 45 pixels are 8 above the tabs and 37 below for the button and the product link. At the
  // design size of 664 x 422 the tabs end at y = 385 and the button starts at y = 391.
  pgc_results_->setGeometry(8, 8, w - 16, h - 45);
  btn_close_->setGeometry(w - 83, h - 31, 75, 25);
  const int text_top = h - 26;
  // Measured from the text, so the link follows 4 pixels after it whatever the font.
  const int about_width = lbl_about_->sizeHint().width();
  lbl_about_->setGeometry(8, text_top, about_width, 16);
  lbl_site_->setGeometry(8 + about_width + 4, text_top, lbl_site_->sizeHint().width(), 16);
}

void TkvSessionResultForm::ArrangeSummary() {
  const int right = ts_summary_->width() - kRightMargin;
  // On a 640-wide page `right` is 631 and the edits are 255 wide. The minimum of 40 keeps the
  // width positive while the page is still narrow.
  const int edit_width = std::max(right - kEditLeft, 40);
  const auto row = [&](QLabel* label, QLineEdit* edit, int top, int height) {
    label->setGeometry(kCaptionLeft, top, kCaptionWidth, height);
    edit->setGeometry(kEditLeft, top, edit_width, height);
  };
  row(lbl_user_name_, edt_user_name_, 8, kRowHeight);
  row(lbl_group_name_, edt_group_name_, 40, kRowHeight);
  row(lbl_test_name_, edt_test_name_, 72, kRowHeight);
  row(lbl_reg_date_, edt_reg_date_, 104, kRowHeight);
  bevel1_->setGeometry(bevel1_left_, kBevel1Top, right - bevel1_left_, 2);
  row(lbl_part_right_, edt_part_right_, kResultTop, kRowHeight);
  // When the result row is withheld, mark_top_ equals kResultTop; both rows then get the same
  // place, but the result row is hidden.
  row(lbl_mark_, edt_mark_, mark_top_, kRowHeight);
  bevel2_->setGeometry(8, bevel2_top_, right - 8, 2);
  row(lbl_question_count_, edt_question_count_, kQuestionCountTop - bottom_rows_shift_,
      kSmallRowHeight);
  row(lbl_weight_right_, edt_weight_right_, kWeightRightTop - bottom_rows_shift_, kSmallRowHeight);
}

bool TkvSessionResultForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Returning false lets the resized widget handle the event as well.
  if (type == QEvent::Resize) {
    if (watched == ts_summary_) ArrangeSummary();
    if (watched == ts_questions_) ArrangeQuestionsPage();
    if (watched == pnl_question_) ArrangeQuestionPanel();
    if (watched == ts_sections_)
      lv_sections_->setGeometry(ts_sections_->rect().adjusted(8, 8, -8, -8));
    return false;
  }
  // A QLabel has no clicked signal, so hovering and clicking are recognized here. An empty opener
  // is skipped, because calling an empty std::function throws.
  if (watched == lbl_site_) {
    if (type == QEvent::Enter) SetSiteHot(true);
    if (type == QEvent::Leave) SetSiteHot(false);
    if (type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && open_document_)
      open_document_(ProductLinkAddress());
    return false;
  }
  // lv_sections_ is null until its page is built, while other filtered events may come earlier.
  // The table's mouse events go to its viewport, whose coordinates itemAt expects; off the rows it
  // gives null, which clears the hot row.
  if (lv_sections_ && watched == lv_sections_->viewport()) {
    if (type == QEvent::MouseMove)
      SetHotSectionRow(
          lv_sections_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
    if (type == QEvent::Leave) SetHotSectionRow(nullptr);
    return false;
  }
  return TBasicForm::eventFilter(watched, event);
}

void TkvSessionResultForm::SetSiteHot(bool hot) {
  QPalette colors = lbl_site_->palette();
  colors.setColor(QPalette::WindowText, hot ? kSiteHotColor : kCaptionColor);
  lbl_site_->setPalette(colors);
}

// Sets a flag and nothing more; the shell is asked once this window is really being destroyed.
bool TkvSessionResultForm::CloseQuery() {
  // Closing is always allowed; with the close-application flag it confirms ending the program.
  if (close_application_) close_confirmed_ = true;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Setting up and the summary

void TkvSessionResultForm::SetUp(const TkvStudentSessionResult& result,
                                 const std::vector<std::unique_ptr<TQuestion>>& questions,
                                 bool showProductLink, bool closeApplication) {
  KV_ASSERT(!result_);
  KV_ASSERT(result.Policy().ResultsAvailable);
  close_application_ = closeApplication;
  // Filled before it becomes result_, so a failed copy leaves result_ null.
  auto copy = std::make_unique<TkvStudentSessionResult>();
  AssignObject(*copy, result);
  result_ = std::move(copy);
  if (result_->Policy().QuestionResultsAvailable) {
    for (const std::unique_ptr<TQuestion>& question : questions)
      questions_.push_back(question->Clone());
    // Question copies and question results are matched by index, so the counts must agree.
    KV_ASSERT(result_->QuestionResultCount() == QuestionCount());
  }
  // A single section result is not enough for the sections to be in use. Set before the pages are
  // filled.
  sections_in_use_ =
      result_->Policy().SectionResultsAvailable && result_->SectionResultCount() >= 2;
  FillSummary();
  FillQuestionsPage();
  FillSectionsPage();
  lbl_about_->setVisible(showProductLink);
  lbl_site_->setVisible(showProductLink);
  ArrangeForm();
}

namespace {

// The text without the characters up to the blank at either end.
AnsiString Trimmed(const AnsiString& text) {
  // The bytes are compared as unsigned: where char is signed, Cyrillic letters of a single-byte
  // code page would be negative and count as blanks. " 5 " gives first = 1 and last = 2, so "5"; a
  // text of blanks alone gives an empty one.
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}

}  // namespace

// For the result, mark and points rows this only hides and never shows again, which is enough
// because SetUp runs once.
void TkvSessionResultForm::FillSummary() {
  const TkvStudentSessionResult& r = *result_;
  const TkvStudentResultPolicy& policy = r.Policy();

  AnsiString name = r.LastName;
  // The middle name is used only together with a first name; without one, the last name stands
  // alone.
  if (!r.FirstName.empty()) {
    name += ' ' + r.FirstName;
    if (!r.MiddleName.empty()) name += ' ' + r.MiddleName;
  }
  edt_user_name_->setText(ToQString(name));
  // A blank name hides its caption too, but the rows below do not move up; the same goes for the
  // group.
  const bool name_shown = HasNonBlank(name);
  edt_user_name_->setVisible(name_shown);
  lbl_user_name_->setVisible(name_shown);

  edt_group_name_->setText(ToQString(r.GroupName));
  const bool group_shown = HasNonBlank(r.GroupName);
  edt_group_name_->setVisible(group_shown);
  lbl_group_name_->setVisible(group_shown);

  edt_test_name_->setText(ToQString(r.TestName));
  edt_reg_date_->setText(ResultTexts::LongDate(r.RegDate, ResStr(SessionResultStr::DateLocale)));

  result_row_shown_ = policy.TotalPartRightAvailable;
  if (result_row_shown_) {
    edt_part_right_->setText(ResultTexts::Percent(r.PartRight));
    pbx_chart_->SetPartRight(r.PartRight);
  } else {
    edt_part_right_->hide();
    lbl_part_right_->hide();
    pbx_chart_->hide();
    // The mark row moves up into the free place, and with the chart gone the first line can start
    // at the left margin.
    mark_top_ = kResultTop;
    bevel1_left_ = 8;
  }

  const AnsiString mark = Trimmed(r.Mark);
  // A mark that is allowed but blank is treated like a withheld one.
  mark_shown_ = policy.TotalMarkAvailable && !mark.empty();
  if (mark_shown_) {
    edt_mark_->setText(ToQString(mark));
  } else {
    edt_mark_->hide();
    lbl_mark_->hide();
  }

  // The lower part moves up only when the result row is gone. If just the mark is missing, its row
  // stays empty.
  if (!result_row_shown_) {
    if (mark_shown_) {
      // The second line moves from 232 to 192, so the bottom rows shift by 40: from 248 to 208 and
      // from 272 to 232.
      bevel2_top_ = kMarkTop;
      bottom_rows_shift_ = kBevel2Top - kMarkTop;
    } else {
      // With neither row left, the first line does the work of both. The shift is 232 - 144 = 88,
      // so the question count lands at 160, the same 16 pixels below its line as in the design.
      bevel2_->hide();
      bottom_rows_shift_ = kBevel2Top - kBevel1Top;
    }
  }

  // Taken from the result, not from questions_, which is empty when question results are withheld.
  edt_question_count_->setText(QString::number(r.QuestionCount));
  if (policy.TotalWeightRightAvailable) {
    edt_weight_right_->setText(ResultTexts::WeightRightOf(r.WeightRight, r.WeightTotal));
  } else {
    edt_weight_right_->hide();
    lbl_weight_right_->hide();
  }
  // Changing the layout fields causes no resize event, so without this call the rows would keep
  // their old places until the next one.
  ArrangeSummary();
}

}  // namespace kv
