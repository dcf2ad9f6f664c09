// The questions and sections pages of the results window.
#include <algorithm>
#include <string>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <fmt/printf.h>

#include "model/Question.h"
#include "persist/Assert.h"
#include "persist/Exception.h"
#include "session/kvStudentSessionResult.h"
#include "ui/QtText.h"
#include "ui/UiHelpers.h"
#include "views/QuestionForm.h"
#include "views/ViewStrings.h"
#include "windows/ResultDiagram.h"
#include "windows/ResultTexts.h"
#include "windows/SessionResultStrings.h"
#include "windows/kvSessionResultForm.h"

namespace kv {

namespace {

const QColor kErrorColor(128, 0, 0);  // clMaroon

// pnlControl at its full design height; its controls keep their distance to its bottom edge.
constexpr int kControlHeight = 82;
// Tops of the two rows of label pairs, measured in the panel at its full 82 pixels. Row one spans
// 6 to 19 and row two 22 to 35, so both end above the line at 40; ArrangeControlPanel subtracts
// its shift from these values.
constexpr int kPairTopRow = 6;
constexpr int kPairBottomRow = 22;
constexpr int kPairLabelHeight = 13;
constexpr int kLeftTitleLeft = 8;
constexpr int kLeftValueLeft = 122;
constexpr int kRightTitleLeft = 230;
constexpr int kRightValueLeft = 316;
constexpr int kPairValueWidth = 96;
constexpr int kControlLineTop = 40;
constexpr int kButtonsTop = 52;
constexpr int kAnswerButtonsTop = 61;
// Equals kAnswerButtonsTop plus the 22 pixels of the answer buttons, so the question panel starts
// right below them. If the buttons change height, this has to change too.
constexpr int kQuestionPanelTop = 83;
constexpr int kQuestionPanelGap = 8;  // between pnlQuestion and pnlControl
constexpr int kSectionsComboWidth = 200;
constexpr int kRightMargin = 9;

// The text is UTF-8 and may be Cyrillic, while the object name is read as Latin-1 and so has to
// stay plain ASCII. The parent owns the label.
QLabel* InfoLabel(QWidget* parent, const char* name, const char* text, bool bold) {
  auto* label = new QLabel(Utf8ToQString(text), parent);
  label->setObjectName(QLatin1String(name));
  QFont font = label->font();
  font.setBold(bold);
  label->setFont(font);
  return label;
}

QFrame* Line(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(QLatin1String(name));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// A push button that acts as the action does and follows its enabled state.
void BindToAction(QPushButton* button, QAction* action) {
  // Caption and tooltip are copied once, so a later change of the action's text does not reach the
  // button; the enabled state is the part that is followed.
  button->setText(action->text());
  button->setToolTip(action->toolTip());
  button->setEnabled(action->isEnabled());
  QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
  // The button is the context object of this connection, so Qt drops the lambda with the button
  // and it cannot run on a deleted one.
  QObject::connect(action, &QAction::changed, button,
                   [button, action] { button->setEnabled(action->isEnabled()); });
}

}  // namespace

// Creates the controls without giving them a place: ArrangeQuestionsPage sets the geometry, and
// FillQuestionsPage later hides or moves what the policy does not allow. The actions are made
// before their buttons because BindToAction reads their text and state at once.
void TkvSessionResultForm::BuildQuestionsPage() {
  QWidget* page = ts_questions_;
  pnl_diagram_ = new QFrame(page);
  pnl_diagram_->setObjectName(QStringLiteral("pnlDiagram"));
  lbl_question_ordinal_ = InfoLabel(pnl_diagram_, "lblQuestionOrdinal", "", true);
  pbx_diagram_ = new TResultDiagram(pnl_diagram_);
  pbx_diagram_->setObjectName(QStringLiteral("pbxDiagram"));
  pbx_diagram_->OnCellClicked = [this](int cell) { DiagramClicked(cell); };
  bv_diagram_ = Line(pnl_diagram_, "bvDiagram");

  // A button group is exclusive by default, so checking one answer button releases the other and
  // the click handlers need not keep the pair in step.
  auto* group = new QButtonGroup(page);
  const auto answer_button = [&](const char* name, const char* text) {
    auto* button = new QToolButton(page);
    button->setObjectName(QLatin1String(name));
    button->setText(Utf8ToQString(text));
    button->setAutoRaise(true);
    button->setCheckable(true);
    group->addButton(button);
    return button;
  };
  sb_user_answer_ = answer_button("sbUserAnswer", "Ваш ответ");
  sb_right_answer_ = answer_button("sbRightAnswer", "Верный ответ");
  // setChecked does not emit clicked, so this initial state does not run AnswerButtonClicked while
  // there is no question to show yet.
  sb_user_answer_->setChecked(true);
  connect(sb_user_answer_, &QToolButton::clicked, this, [this] { AnswerButtonClicked(false); });
  connect(sb_right_answer_, &QToolButton::clicked, this, [this] { AnswerButtonClicked(true); });

  pnl_question_ = new QFrame(page);
  pnl_question_->setObjectName(QStringLiteral("pnlQuestion"));
  pnl_question_->setFrameStyle(QFrame::Box | QFrame::Plain);
  pnl_question_->setLineWidth(1);
  pnl_question_->installEventFilter(this);
  lbl_error_ = new QLabel(pnl_question_);
  lbl_error_->setObjectName(QStringLiteral("lblError"));
  lbl_error_->setAlignment(Qt::AlignCenter);
  lbl_error_->setWordWrap(true);
  QFont error_font = lbl_error_->font();
  error_font.setBold(true);
  lbl_error_->setFont(error_font);
  QPalette error_colors = lbl_error_->palette();
  error_colors.setColor(QPalette::WindowText, kErrorColor);
  lbl_error_->setPalette(error_colors);
  // Stays hidden until MakeView fails; it then takes the place of the question view with the
  // error's text.
  lbl_error_->hide();

  pnl_control_ = new QFrame(page);
  pnl_control_->setObjectName(QStringLiteral("pnlControl"));
  control_height_ = kControlHeight;
  // Records where a pair belongs in the full-height panel instead of placing it. FillQuestionsPage
  // may still change x and y, and ArrangeControlPanel turns them into geometry.
  const auto pair = [&](const char* titleName, const char* title, const char* valueName, int x,
                        int y) {
    TInfoPair made;
    made.title = InfoLabel(pnl_control_, titleName, title, false);
    made.value = InfoLabel(pnl_control_, valueName, "", true);
    made.x = x;
    made.y = y;
    return made;
  };
  part_right_pair_ = pair("lblQuestionPartRightTitle", "Оценка ответа:", "lblQuestionPartRight",
                          kLeftTitleLeft, kPairTopRow);
  weight_right_pair_ =
      pair("lblQuestionWeightRightTitle", "Набранные баллы:", "lblQuestionWeightRight",
           kLeftTitleLeft, kPairBottomRow);
  weight_pair_ = pair("lblQuestionWeightTitle", "Вес вопроса:", "lblQuestionWeight",
                      kRightTitleLeft, kPairTopRow);
  section_pair_ = pair("lblQuestionSectionTitle", "Раздел:", "lblQuestionSection", kRightTitleLeft,
                       kPairBottomRow);
  bv_control_ = Line(pnl_control_, "bvControl");

  act_back_ = new QAction(Utf8ToQString("Назад"), this);
  act_back_->setObjectName(QStringLiteral("actBack"));
  act_back_->setShortcut(Qt::Key_F2);
  act_back_->setToolTip(Utf8ToQString("Перейти к предыдущему вопросу"));
  // Disabled until UpdateNavigation finds a question to go to.
  act_back_->setEnabled(false);
  connect(act_back_, &QAction::triggered, this, [this] { GoBack(); });
  act_forward_ = new QAction(Utf8ToQString("Вперед"), this);
  act_forward_->setObjectName(QStringLiteral("actForward"));
  act_forward_->setShortcut(Qt::Key_F3);
  act_forward_->setToolTip(Utf8ToQString("Перейти к следующему вопросу"));
  act_forward_->setEnabled(false);
  connect(act_forward_, &QAction::triggered, this, [this] { GoForward(); });
  // A shortcut of an action works once the action is added to a widget; without these two calls F2
  // and F3 would do nothing, though the buttons would still work.
  addAction(act_back_);
  addAction(act_forward_);
  btn_back_ = new QPushButton(pnl_control_);
  btn_back_->setObjectName(QStringLiteral("btnBack"));
  BindToAction(btn_back_, act_back_);
  btn_forward_ = new QPushButton(pnl_control_);
  btn_forward_->setObjectName(QStringLiteral("btnForward"));
  BindToAction(btn_forward_, act_forward_);

  lbl_sections_ = InfoLabel(pnl_control_, "lblSections", "Показать раздел:", false);
  lbl_sections_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cbx_sections_ = new QComboBox(pnl_control_);
  cbx_sections_->setObjectName(QStringLiteral("cbxSections"));
  cbx_sections_->setMaxVisibleItems(20);
  // activated comes from a choice by the user and not from setCurrentIndex, so SetSectionFilter
  // and DiagramClicked can move the combo box without being called back.
  connect(cbx_sections_, &QComboBox::activated, this, [this](int item) { SectionChosen(item); });
  lbl_sections_->hide();
  cbx_sections_->hide();
}

// Sets up an empty list that looks like a table. Its columns depend on the result's policy, so
// FillSectionsPage adds them later.
void TkvSessionResultForm::BuildSectionsPage() {
  lv_sections_ = new QTreeWidget(ts_sections_);
  lv_sections_->setObjectName(QStringLiteral("lvSections"));
  lv_sections_->setRootIsDecorated(false);
  lv_sections_->setItemsExpandable(false);
  lv_sections_->setUniformRowHeights(true);
  lv_sections_->setSelectionMode(QAbstractItemView::NoSelection);
  lv_sections_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv_sections_->setAllColumnsShowFocus(true);
  // The tree must not sort by itself: it would compare the cell texts, while FillSectionRows
  // orders the rows by their numeric values.
  lv_sections_->setSortingEnabled(false);
  // The header emits sectionClicked only while its sections are clickable, and
  // SectionHeaderClicked depends on that signal.
  lv_sections_->header()->setSectionsClickable(true);
  lv_sections_->header()->setSectionsMovable(false);
  lv_sections_->header()->setStretchLastSection(false);
  // Mouse events of an item view arrive at its viewport and not at the view itself, so the filter
  // has to sit here.
  lv_sections_->viewport()->installEventFilter(this);
  connect(lv_sections_->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { SectionHeaderClicked(column); });
  connect(lv_sections_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { SectionRowClicked(item); });
}

// ---------------------------------------------------------------------------------------------
// Layout of the questions page

void TkvSessionResultForm::ArrangeQuestionsPage() {
  // Stacks the page from both ends: diagram and answer buttons from the top, control panel at the
  // bottom, and the question panel in what is left. For a page 400 high with the full control
  // panel the question gets 400 - 82 - 8 - 83 = 227 pixels, or 249 when the answer buttons are
  // gone and it starts at 61.
  const int w = ts_questions_->width();
  const int h = ts_questions_->height();
  pnl_diagram_->setGeometry(0, 0, w, 57);
  lbl_question_ordinal_->setGeometry(8, 3, w - 17, 15);
  pbx_diagram_->setGeometry(8, 20, w - 17, 17);
  bv_diagram_->setGeometry(8, 46, w - 17, 2);
  sb_user_answer_->setGeometry(8, kAnswerButtonsTop, 89, 22);
  sb_right_answer_->setGeometry(97, kAnswerButtonsTop, 89, 22);
  pnl_control_->setGeometry(0, h - control_height_, w, control_height_);
  const int question_top = answer_buttons_shown_ ? kQuestionPanelTop : kAnswerButtonsTop;
  pnl_question_->setGeometry(8, question_top, w - 17,
                             std::max(h - control_height_ - kQuestionPanelGap - question_top, 0));
  // Has to come after pnl_control_ got its geometry, because the widths inside are taken from the
  // panel.
  ArrangeControlPanel();
}

// Places the controls from their full-height positions, moved up by what the panel has lost. With
// a height of 68 the shift is 14: the lower row goes from 22 to 8, the line from 40 to 26 and the
// buttons from 52 to 38. The upper row would land at -8, but FillQuestionsPage shrinks the panel
// only when no visible pair is left there.
void TkvSessionResultForm::ArrangeControlPanel() {
  const int w = pnl_control_->width();
  // The controls keep their distance to the panel's bottom edge when it shrinks.
  const int shift = kControlHeight - control_height_;
  for (const TInfoPair* pair :
       {&part_right_pair_, &weight_right_pair_, &weight_pair_, &section_pair_}) {
    // The column is read from the pair's current x, since FillQuestionsPage can move the right
    // pairs to the left. Comparing with the constant is enough because x takes one of two values.
    const bool left = pair->x == kLeftTitleLeft;
    const int value_left = left ? kLeftValueLeft : kRightValueLeft;
    // The right column's values (the section's name) take the rest of the width, also when
    // they have moved to the left column.
    const bool right_column_pair = pair == &weight_pair_ || pair == &section_pair_;
    // In a panel 600 wide a section name gets 600 - 9 - 316 = 275 pixels, or 469 after moving to
    // the left column. A narrow panel falls back to the fixed 96, so the width cannot turn
    // negative.
    const int value_width = right_column_pair
                                ? std::max(w - kRightMargin - value_left, kPairValueWidth)
                                : kPairValueWidth;
    // The title ends 4 pixels before its value: 110 pixels wide on the left, 82 on the right.
    pair->title->setGeometry(pair->x, pair->y - shift, value_left - pair->x - 4, kPairLabelHeight);
    pair->value->setGeometry(value_left, pair->y - shift, value_width, kPairLabelHeight);
  }
  bv_control_->setGeometry(8, kControlLineTop - shift, w - 17, 2);
  btn_back_->setGeometry(8, kButtonsTop - shift, 75, 23);
  btn_forward_->setGeometry(88, kButtonsTop - shift, 75, 23);
  // The combo box hangs on the right edge and its label is placed back from it. At a width of 600
  // the combo box starts at 391 and the label spans 245 to 385, which leaves 6 pixels between
  // them.
  const int combo_left = w - 9 - kSectionsComboWidth;
  cbx_sections_->setGeometry(combo_left, kButtonsTop + 1 - shift, kSectionsComboWidth, 21);
  lbl_sections_->setGeometry(combo_left - 146, kButtonsTop + 4 - shift, 140, 15);
}

// The error label and the view cover the same area inside the frame, as MakeView shows one or the
// other. view_ is null before the first question and after a failed one.
void TkvSessionResultForm::ArrangeQuestionPanel() {
  const QRect area = pnl_question_->contentsRect();
  lbl_error_->setGeometry(area);
  if (view_) view_->setGeometry(area);
}

// ---------------------------------------------------------------------------------------------
// Filling the questions page

void TkvSessionResultForm::FillQuestionsPage() {
  // Meant to run once for a form, after result_ is set: it appends to the combo box and changes
  // pair positions and control_height_ in place. Visibility, positions and height are settled
  // first, then the layout is made, and then the first question is shown.
  const TkvStudentResultPolicy& policy = result_->Policy();
  if (!policy.QuestionResultsAvailable || QuestionCount() == 0) {
    // Taken out rather than hidden: screen readers still announce a hidden tab. The page stays a
    // child of the page control.
    pgc_results_->removeTab(pgc_results_->indexOf(ts_questions_));
    return;
  }

  const bool filter_shown = sections_in_use_ && policy.SectionQuestionsAvailable;
  cbx_sections_->setVisible(filter_shown);
  lbl_sections_->setVisible(filter_shown);
  if (filter_shown) {
    // Entry 0 stands for no filter, so section i sits at entry i + 1. SectionChosen and
    // SetSectionFilter rely on this offset of one.
    cbx_sections_->addItem(Utf8ToQString("(Все)"));
    for (int i = 0; i < result_->SectionResultCount(); ++i)
      cbx_sections_->addItem(ToQString(result_->SectionResults(i).Name));
    cbx_sections_->setCurrentIndex(0);
  }

  // Without these buttons nothing on the page can ask for the right answer, and the question panel
  // moves up into their place through answer_buttons_shown_.
  if (!policy.QuestionRightAnswerAvailable) {
    sb_user_answer_->hide();
    sb_right_answer_->hide();
    answer_buttons_shown_ = false;
  }

  const bool weight_shown = policy.QuestionWeightAvailable;
  const bool section_shown = filter_shown;
  const bool part_right_shown = policy.QuestionPartRightAvailable;
  // The points are the weight times the grade, so they are shown only when both factors may be
  // seen.
  const bool points_shown = weight_shown && part_right_shown;
  const auto show_pair = [](TInfoPair& pair, bool shown) {
    pair.title->setVisible(shown);
    pair.value->setVisible(shown);
  };
  show_pair(weight_pair_, weight_shown);
  show_pair(section_pair_, section_shown);
  show_pair(part_right_pair_, part_right_shown);
  show_pair(weight_right_pair_, points_shown);

  // Close up: a pair moves down into the empty place below it; a panel with one row of pairs
  // at most gives the question panel the other row, and one without pairs gives it all the
  // space above its line.
  if (!section_shown) weight_pair_.y = kPairBottomRow;
  if (!points_shown) part_right_pair_.y = kPairBottomRow;
  const int left_count = int{part_right_shown} + int{points_shown};
  const int right_count = int{weight_shown} + int{section_shown};
  // Decides how much of the panel is needed. With no pairs it keeps 82 - 41 = 41 pixels, the line
  // and the buttons. With at most one pair in a column it keeps 82 - 14 = 68, since the steps
  // above have moved a lone pair to the lower row. Two pairs in either column need the full
  // height.
  if (left_count == 0 && right_count == 0)
    control_height_ = kControlHeight - (kControlLineTop + 1);
  else if (left_count <= 1 && right_count <= 1)
    control_height_ = kControlHeight - (kPairLabelHeight + 1);
  // An empty left column is filled by the right one. ArrangeControlPanel recognises the move by x
  // and then gives the values the wider space.
  if (left_count == 0) {
    weight_pair_.x = kLeftTitleLeft;
    section_pair_.x = kLeftTitleLeft;
  }
  // The layout reads control_height_, answer_buttons_shown_ and the pair positions, so it must
  // follow the changes to them above.
  ArrangeQuestionsPage();
  ShowQuestion(0);
}

// A negative section_filter_ means that no filter is set and lets any question through.
bool TkvSessionResultForm::InFilter(int index) const {
  return section_filter_ < 0 || result_->QuestionResults(index).SectionIndex == section_filter_;
}

// Searches from the neighbour of `from` in the direction of step, without wrapping, and returns -1
// when it runs off either end. With sections 0, 1, 0 and filter 0, going forward from question 0
// gives 2, and from 2 gives -1. step must not be 0, or the loop could stay on one index for ever.
int TkvSessionResultForm::NextInFilter(int from, int step) const {
  for (int i = from + step; i >= 0 && i < QuestionCount(); i += step)
    if (InFilter(i)) return i;
  return -1;
}

// The single way to change the displayed question; it is also called with the current index to
// rebuild the view. An index out of range is ignored, which covers current_ while it is still
// negative.
void TkvSessionResultForm::ShowQuestion(int index) {
  if (index < 0 || index >= QuestionCount()) return;
  // Holds back painting so that the panel does not flash empty between the old view and the new
  // one.
  pnl_question_->setUpdatesEnabled(false);
  // The old view goes before MakeView writes another state into a question copy, so that no live
  // view sees its question change underneath it.
  view_.reset();
  current_ = index;
  lbl_question_ordinal_->setText(Utf8ToQString(fmt::sprintf(
      std::string(ResStr(SessionResultStr::QuestionOrdinal)), index + 1, QuestionCount())));
  ShowQuestionInfo(index);
  MakeView(index);
  pnl_question_->setUpdatesEnabled(true);
  // The diagram's current mark and the two actions both derive from current_, so they are
  // refreshed after it has changed.
  UpdateDiagram();
  UpdateNavigation();
}

// Fills all four values, also those of hidden pairs; what the student may see was decided in
// FillQuestionsPage.
void TkvSessionResultForm::ShowQuestionInfo(int index) {
  const TkvStudentQuestionResult& question = result_->QuestionResults(index);
  const bool answered = question.UserAnswer() != nullptr;
  // A question without an answer counts as 0, and so does a negative grade, so the points cannot
  // drop below zero. With weight 4 and grade 0.75 the points are 3.
  const float part_right = answered ? std::max(question.PartRight, 0.0f) : 0.0f;
  weight_pair_.value->setText(QString::number(question.Weight));
  const int section = question.SectionIndex;
  // A section index outside the list leaves the name empty instead of reading past the results.
  section_pair_.value->setText(section >= 0 && section < result_->SectionResultCount()
                                   ? ToQString(result_->SectionResults(section).Name)
                                   : QString());
  part_right_pair_.value->setText(ResultTexts::Percent(part_right));
  weight_right_pair_.value->setText(
      ResultTexts::TwoDecimals(static_cast<double>(question.Weight) * part_right));
}

// Shows one of three states: the right answer if that button is down, else the student's own
// answer, else the empty answer for a question left open. A standard exception on the way ends as
// text in lbl_error_, so ShowQuestion carries on and the student can move to another question.
void TkvSessionResultForm::MakeView(int index) {
  try {
    const TkvStudentQuestionResult& result = result_->QuestionResults(index);
    const TQuestionState* shown = nullptr;
    if (right_answer_shown_) {
      shown = result.RightAnswer();
      KV_ASSERT(shown != nullptr);
    } else if (result.UserAnswer() != nullptr) {
      shown = result.UserAnswer();
    } else {
      shown = result.EmptyAnswer();
      KV_ASSERT(shown != nullptr);
    }
    // The state goes into a copy of the question, because the view needs a changeable question
    // while the result itself is read as const.
    TQuestion& copy = QuestionCopy(index);
    copy.State().Assign(*shown);

    std::unique_ptr<TQuestionForm> view;
    try {
      view = TQuestionForm::CreateFor(copy);
    } catch (const std::exception&) {
      // Replaces the technical reason by the general message for the student; the outer handler
      // then displays it.
      throw Exception(std::string(ResStr(ViewStr::QuestionViewError)));
    }
    view->SetReadOnly(true);
    view->setParent(pnl_question_);
    view->setGeometry(pnl_question_->contentsRect());
    // view_ owns the form although the panel is its Qt parent. Deleting it through view_ also
    // takes it out of the panel's children, so it is not deleted twice.
    view_ = std::move(view);
    // setParent hides a widget, so it has to be shown explicitly afterwards, and AfterShow runs
    // once that is done.
    view_->show();
    view_->AfterShow();
    lbl_error_->hide();
    // While the window is still being filled it is not visible, and there is no focus to move.
    if (isVisible()) FocusSafely(view_.get());
  } catch (const std::exception& error) {
    // view_ may already hold the new form if showing it failed, so it is dropped here before the
    // label takes its place.
    view_.reset();
    lbl_error_->setText(Utf8ToQString(error.what()));
    lbl_error_->show();
  }
}

// Rebuilds all cells from the result, as a new filter changes the last field, set for questions
// outside it, in many cells at once. Cell order is question order, which lets DiagramClicked use
// the cell number as a question index.
void TkvSessionResultForm::UpdateDiagram() {
  const bool grades_shown = result_->Policy().QuestionPartRightAvailable;
  std::vector<TResultDiagramCell> cells;
  for (int i = 0; i < QuestionCount(); ++i) {
    const TkvStudentQuestionResult& question = result_->QuestionResults(i);
    cells.push_back({question.Weight,
                     TResultDiagram::CellColor(question.UserAnswer() != nullptr, grades_shown,
                                               question.PartRight),
                     !InFilter(i)});
  }
  pbx_diagram_->SetCells(std::move(cells));
  pbx_diagram_->SetCurrent(current_);
}

void TkvSessionResultForm::UpdateNavigation() {
  // The test of current_ matters for going forward: from -1 the search would start at question 0
  // and enable the action with nothing on display.
  act_back_->setEnabled(current_ >= 0 && NextInFilter(current_, -1) >= 0);
  act_forward_->setEnabled(current_ >= 0 && NextInFilter(current_, +1) >= 0);
}

void TkvSessionResultForm::GoBack() {
  const int previous = NextInFilter(current_, -1);
  if (previous >= 0) ShowQuestion(previous);
}

void TkvSessionResultForm::GoForward() {
  const int next = NextInFilter(current_, +1);
  if (next >= 0) ShowQuestion(next);
}

// The choice stays in force for the questions shown later, until the other button is clicked.
void TkvSessionResultForm::AnswerButtonClicked(bool rightAnswer) {
  right_answer_shown_ = rightAnswer;
  ShowQuestion(current_);
}

// A click on a question outside the filter wins over the filter: it is reset to all sections, and
// then the question is shown. A click on the current cell does nothing, which spares rebuilding
// the view.
void TkvSessionResultForm::DiagramClicked(int index) {
  if (index == current_) return;
  if (section_filter_ >= 0 && !InFilter(index)) {
    section_filter_ = -1;
    cbx_sections_->setCurrentIndex(0);
  }
  ShowQuestion(index);
}

void TkvSessionResultForm::SectionChosen(int comboIndex) { SetSectionFilter(comboIndex - 1); }

// Used by the combo box and by the rows of the sections page. A section out of range turns the
// filter off.
void TkvSessionResultForm::SetSectionFilter(int section) {
  if (section < -1 || section >= result_->SectionResultCount()) section = -1;
  section_filter_ = section;
  // The combo box has entries only when the filter is offered, so the count is checked before an
  // entry is selected.
  if (cbx_sections_->count() > section + 1) cbx_sections_->setCurrentIndex(section + 1);
  if (current_ >= 0 && !InFilter(current_)) {
    // Looks ahead first and then back. On question 5, with the chosen section holding questions 1
    // and 2, nothing lies ahead and question 2 is taken.
    int shown = NextInFilter(current_, +1);
    if (shown < 0) shown = NextInFilter(current_, -1);
    // Every listed section holds questions; were one empty, the current question stays.
    if (shown >= 0) {
      // ShowQuestion refreshes diagram and navigation itself, hence the return. If the current
      // question stays, the two calls at the end do it, because the filter changes both.
      ShowQuestion(shown);
      return;
    }
  }
  UpdateDiagram();
  UpdateNavigation();
}

// Someone moving through the tabs by keyboard keeps the focus on the tab bar; otherwise it goes to
// the question view, or to the close button where there is no view.
void TkvSessionResultForm::PageChanged() {
  const bool page_control_focused = pgc_results_->hasFocus() || pgc_results_->tabBar()->hasFocus();
  if (page_control_focused) return;
  if (pgc_results_->currentWidget() == ts_questions_ && view_)
    FocusSafely(view_.get());
  else
    FocusSafely(btn_close_);
}

// ---------------------------------------------------------------------------------------------
// The sections page

void TkvSessionResultForm::FillSectionsPage() {
  const TkvStudentResultPolicy& policy = result_->Policy();
  if (!sections_in_use_) {
    pgc_results_->removeTab(pgc_results_->indexOf(ts_sections_));  // as the questions page
    return;
  }
  struct TColumnDesign {
    TSectionColumn tag;
    const char* caption;
    int width;
    bool shown;
  };
  // The order here is the order on screen. The name is shown in all cases and so is column 0,
  // where FillSectionRows keeps the section index. One policy flag governs both weight columns.
  const TColumnDesign designs[] = {
      {colName, "Название раздела", 200, true},
      {colPartRight, "Итог, %", 70, policy.SectionPartRightAvailable},
      {colWeightRight, "Набрано баллов", 115, policy.SectionWeightRightAvailable},
      {colWeightTotal, "Всего баллов", 105, policy.SectionWeightRightAvailable},
      {colQuestionCount, "Всего вопросов", 115, policy.SectionQuestionCountAvailable},
  };
  QStringList captions;
  for (const TColumnDesign& design : designs) {
    if (!design.shown) continue;
    // section_columns_ maps a column of the tree to its meaning. If the percentage is not
    // available, for example, column 1 holds the points. Rows, header clicks and sort images all
    // go through this map.
    section_columns_.push_back(design.tag);
    captions << Utf8ToQString(design.caption);
  }
  lv_sections_->setColumnCount(static_cast<int>(section_columns_.size()));
  lv_sections_->setHeaderLabels(captions);
  int column = 0;
  // A second pass, because widths and alignment can be set only after the columns exist.
  for (const TColumnDesign& design : designs) {
    if (!design.shown) continue;
    lv_sections_->setColumnWidth(column, design.width);
    lv_sections_->headerItem()->setTextAlignment(column, design.tag == colName
                                                             ? Qt::AlignLeft | Qt::AlignVCenter
                                                             : Qt::AlignRight | Qt::AlignVCenter);
    ++column;
  }
  // Without tracking, the viewport reports mouse moves only while a button is held, and a row
  // could not be highlighted under the pointer.
  if (policy.SectionQuestionsAvailable) lv_sections_->viewport()->setMouseTracking(true);
  FillSectionRows();
  UpdateSortImages();
}

// Sorts section indices and rebuilds the rows in that order; the result itself keeps its order.
// Sorting uses the stored values and not the cell texts, so 9 comes before 10.
void TkvSessionResultForm::FillSectionRows() {
  std::vector<int> order(static_cast<size_t>(result_->SectionResultCount()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  const auto value = [this](int section) -> double {
    const TkvStudentSectionResult& s = result_->SectionResults(section);
    switch (sort_column_) {
      // The name column sorts by the section's position in the result, not by alphabet.
      case colName: return section;
      case colPartRight: return s.PartRight;
      case colWeightRight: return s.WeightRight;
      case colWeightTotal: return s.WeightTotal;
      case colQuestionCount: return s.QuestionCount;
    }
    return section;
  };
  // For grades 0.5, 0.9, 0.5 the descending order is 1, 0, 2 and the ascending one 0, 2, 1. Equal
  // values compare by index, so std::sort, which is not stable, still gives a fixed order.
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    const double va = value(a);
    const double vb = value(b);
    // A tie keeps the section order, ascending whatever the direction.
    if (va == vb) return a < b;
    return sort_ascending_ ? va < vb : va > vb;
  });

  // clear deletes the items, so the pointer to the highlighted row has to go first.
  hot_section_row_ = nullptr;
  lv_sections_->clear();
  for (int section : order) {
    const TkvStudentSectionResult& s = result_->SectionResults(section);
    auto* item = new QTreeWidgetItem();
    // After sorting, the row number no longer tells the section, so each row carries its index for
    // SectionRowClicked.
    item->setData(0, Qt::UserRole, section);
    item->setFlags(Qt::ItemIsEnabled);
    for (size_t column = 0; column < section_columns_.size(); ++column) {
      QString text;
      switch (section_columns_[column]) {
        case colName: text = ToQString(s.Name); break;
        case colPartRight: text = QString::number(ResultTexts::PercentValue(s.PartRight)); break;
        case colWeightRight: text = ResultTexts::TwoDecimals(s.WeightRight); break;
        case colWeightTotal: text = QString::number(s.WeightTotal); break;
        case colQuestionCount: text = QString::number(s.QuestionCount); break;
      }
      const int c = static_cast<int>(column);
      item->setText(c, text);
      if (section_columns_[column] != colName)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    lv_sections_->addTopLevelItem(item);
  }
}

void TkvSessionResultForm::UpdateSortImages() {
  for (size_t column = 0; column < section_columns_.size(); ++column) {
    // An empty icon clears the arrow from the column that was sorted before.
    lv_sections_->headerItem()->setIcon(
        static_cast<int>(column),
        section_columns_[column] == sort_column_ ? SortImage(sort_ascending_ ? 1 : 0) : QIcon());
  }
}

// A second click on the sorted column turns the direction round. A new column starts descending,
// with the largest values on top, except the name column, which starts in section order.
void TkvSessionResultForm::SectionHeaderClicked(int logicalIndex) {
  if (logicalIndex < 0 || logicalIndex >= static_cast<int>(section_columns_.size())) return;
  const TSectionColumn tag = section_columns_[static_cast<size_t>(logicalIndex)];
  if (tag == sort_column_) {
    sort_ascending_ = !sort_ascending_;
  } else {
    sort_column_ = tag;
    sort_ascending_ = tag == colName;
  }
  FillSectionRows();
  UpdateSortImages();
}

// Moves the underline that marks a row as clickable; null means that the pointer is over no row.
// It does nothing when rows may not lead to questions.
void TkvSessionResultForm::SetHotSectionRow(QTreeWidgetItem* item) {
  if (!result_ || !result_->Policy().SectionQuestionsAvailable) return;
  if (item == hot_section_row_) return;
  const auto underline = [this](QTreeWidgetItem* row, bool on) {
    if (!row) return;
    for (int c = 0; c < lv_sections_->columnCount(); ++c) {
      // Starts from the tree's own font for each cell, so switching the underline off restores the
      // normal look.
      QFont font = lv_sections_->font();
      font.setUnderline(on);
      row->setFont(c, font);
    }
  };
  underline(hot_section_row_, false);
  hot_section_row_ = item;
  underline(hot_section_row_, true);
  if (item)
    lv_sections_->viewport()->setCursor(Qt::PointingHandCursor);
  else
    lv_sections_->viewport()->unsetCursor();
}

// Uses a section row as a link: the filter is set first, so the questions page opens with a
// question of that section already in place.
void TkvSessionResultForm::SectionRowClicked(QTreeWidgetItem* item) {
  if (!item || !result_->Policy().SectionQuestionsAvailable || QuestionCount() == 0) return;
  SetSectionFilter(item->data(0, Qt::UserRole).toInt());
  // Making the current page current again would emit no change signal, so the focus is handled
  // directly.
  if (pgc_results_->currentWidget() == ts_questions_) {
    PageChanged();
    return;
  }
  pgc_results_->setCurrentWidget(ts_questions_);  // runs PageChanged
}

}  // namespace kv
