// TkvSessionResultForm: the results window of a finished session. It shows the student result
// on up to three pages: the summary ("Общий итог": name, group, test, date, the result with a pie
// chart, the mark, the question count and the points), the questions ("Вопросы": a diagram of all
// questions and each question read-only with the student's or the right answer, its grade,
// weight, points and section, filterable by section) and the sections ("Разделы": a sortable
// table). Whatever the result's policy withholds is hidden, and the rows and panels around it
// close up.
//
// It is a document window of the shell, shown maximized and not modal, and is destroyed when it
// is closed. When the close-application flag was given, closing it also asks the shell to close,
// which ends the program (unless the shell is already closing everything).
//
// The controls carry the names the tests and other windows use: pgcResults, tsSummary,
// tsQuestions, tsSections, pbxChart, lblUserName/edtUserName, lblGroupName/edtGroupName,
// lblTestName/edtTestName, lblRegDate/edtRegDate, lblPartRight/edtPartRight, lblMark/edtMark,
// Bevel1, Bevel2, lblQuestionCount/edtQuestionCount, lblWeightRight/edtWeightRight,
// pnlDiagram, lblQuestionOrdinal, pbxDiagram, sbUserAnswer, sbRightAnswer, pnlQuestion, lblError,
// pnlControl with the info pairs (lblQuestionPartRightTitle/lblQuestionPartRight,
// lblQuestionWeightRightTitle/lblQuestionWeightRight, lblQuestionWeightTitle/lblQuestionWeight,
// lblQuestionSectionTitle/lblQuestionSection), bvControl, btnBack, btnForward, lblSections,
// cbxSections, lvSections, lblAbout, lblSite, btnClose; the actions actBack (F2) and actForward
// (F3).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QIcon>

#include "ui/BasicForm.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv {

class TkvStudentSessionResult;
class TQuestion;
class TQuestionForm;
class TResultDiagram;
class TResultPieChart;

class TkvSessionResultForm : public TBasicForm {
  Q_OBJECT

 public:
  // Client size at design time, which is also the minimum size.
  static constexpr int DesignWidth = 664;
  static constexpr int DesignHeight = 422;

  // Columns of the sections table by their tags.
  enum TSectionColumn {
    colName = 0,
    colPartRight = 1,
    colWeightRight = 2,
    colWeightTotal = 3,
    colQuestionCount = 4
  };

  // An empty window: caption "Результаты тестирования", FullScreen set, to be shown maximized;
  // the product name's hint is the product web site address. Nothing is shown before SetUp.
  explicit TkvSessionResultForm(QWidget* parent = nullptr);
  // Frees the view, the result and the question copies; when closing was confirmed with the
  // close-application flag, asks the shell to close (unless it is gone or closing everything).
  ~TkvSessionResultForm() override;

  // Called once. The result's policy must have ResultsAvailable (internal check). Keeps a copy of
  // the result and, when question results are available, a copy of each of `questions` (one per
  // question result, in plan order; internal check on the count), so the caller's objects may go
  // once this returns. Fills the three pages and shows the product link when asked. Fails as
  // copying fails; the window is then to be destroyed.
  void SetUp(const TkvStudentSessionResult& result,
             const std::vector<std::unique_ptr<TQuestion>>& questions, bool showProductLink,
             bool closeApplication);

  // The web address the product link opens: the product web site with "redirect-from-player".
  static QString ProductLinkAddress();
  // What opens the product link; OpenDocument unless replaced (tests).
  void SetDocumentOpener(std::function<void(const QString&)> opener) {
    open_document_ = std::move(opener);
  }

  // The sort images of the sections table's header: 0 descending, 1 ascending.
  static QIcon SortImage(int index);

  const TkvStudentSessionResult& Result() const { return *result_; }
  int QuestionCount() const { return static_cast<int>(questions_.size()); }
  // The window's own copy of question `index` (its State holds the answer shown).
  TQuestion& QuestionCopy(int index) const;
  int CurrentQuestion() const { return current_; }
  // The section filter: -1 all sections, else a section result index.
  int SectionFilter() const { return section_filter_; }
  bool RightAnswerShown() const { return right_answer_shown_; }
  bool SectionsTabInUse() const { return sections_in_use_; }
  TSectionColumn SortColumn() const { return sort_column_; }
  bool SortAscending() const { return sort_ascending_; }
  // The shown view; null when there is none (no question, or it failed).
  TQuestionForm* View() const { return view_.get(); }

  // Shows question `index` with the chosen answer (the student's or the right one).
  void ShowQuestion(int index);
  // Sets the section filter (-1: all) as choosing it in cbxSections does.
  void SetSectionFilter(int section);

  bool CloseQuery() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct TInfoPair {
    QLabel* title = nullptr;
    QLabel* value = nullptr;
    int x = 0;  // design place in pnlControl
    int y = 0;
  };

  void BuildForm();
  void BuildSummary();
  void BuildQuestionsPage();
  void BuildSectionsPage();
  void ArrangeForm();
  void ArrangeSummary();
  void ArrangeQuestionsPage();
  void ArrangeControlPanel();
  void ArrangeQuestionPanel();

  void FillSummary();
  void FillQuestionsPage();
  void FillSectionsPage();
  void FillSectionRows();
  void UpdateSortImages();
  void UpdateDiagram();
  void UpdateNavigation();
  void ShowQuestionInfo(int index);
  void MakeView(int index);

  bool InFilter(int index) const;
  int NextInFilter(int from, int step) const;
  void GoBack();
  void GoForward();
  void DiagramClicked(int index);
  void AnswerButtonClicked(bool rightAnswer);
  void SectionChosen(int comboIndex);
  void SectionHeaderClicked(int logicalIndex);
  void SetHotSectionRow(QTreeWidgetItem* item);
  void SectionRowClicked(QTreeWidgetItem* item);
  void PageChanged();
  void SetSiteHot(bool hot);

  // State.
  std::unique_ptr<TkvStudentSessionResult> result_;
  std::vector<std::unique_ptr<TQuestion>> questions_;
  std::unique_ptr<TQuestionForm> view_;
  int current_ = -1;
  int section_filter_ = -1;
  bool right_answer_shown_ = false;
  bool sections_in_use_ = false;
  TSectionColumn sort_column_ = colName;
  bool sort_ascending_ = true;
  bool close_application_ = false;
  bool close_confirmed_ = false;
  bool focus_given_ = false;
  bool activated_ = false;  // the window has been active once (the close button took the focus)
  std::function<void(const QString&)> open_document_;

  // Layout state of the closing-up rules.
  bool result_row_shown_ = true;
  bool mark_shown_ = true;
  bool answer_buttons_shown_ = true;
  int control_height_ = 0;  // pnlControl's height: the design's, less what closing up gave away
  std::vector<TSectionColumn> section_columns_;  // the table's columns in order
  QTreeWidgetItem* hot_section_row_ = nullptr;

  // Controls (children of the window).
  QTabWidget* pgc_results_ = nullptr;
  QWidget* ts_summary_ = nullptr;
  QWidget* ts_questions_ = nullptr;
  QWidget* ts_sections_ = nullptr;

  TResultPieChart* pbx_chart_ = nullptr;
  QLabel* lbl_user_name_ = nullptr;
  QLineEdit* edt_user_name_ = nullptr;
  QLabel* lbl_group_name_ = nullptr;
  QLineEdit* edt_group_name_ = nullptr;
  QLabel* lbl_test_name_ = nullptr;
  QLineEdit* edt_test_name_ = nullptr;
  QLabel* lbl_reg_date_ = nullptr;
  QLineEdit* edt_reg_date_ = nullptr;
  QLabel* lbl_part_right_ = nullptr;
  QLineEdit* edt_part_right_ = nullptr;
  QLabel* lbl_mark_ = nullptr;
  QLineEdit* edt_mark_ = nullptr;
  QFrame* bevel1_ = nullptr;
  QFrame* bevel2_ = nullptr;
  QLabel* lbl_question_count_ = nullptr;
  QLineEdit* edt_question_count_ = nullptr;
  QLabel* lbl_weight_right_ = nullptr;
  QLineEdit* edt_weight_right_ = nullptr;
  // Where the summary's closing-up rules put Bevel1, Bevel2 and the mark row, and how far the two
  // bottom rows moved up (the design's places until SetUp).
  int bevel1_left_ = 0;
  int bevel2_top_ = 0;
  int mark_top_ = 0;
  int bottom_rows_shift_ = 0;

  QFrame* pnl_diagram_ = nullptr;
  QLabel* lbl_question_ordinal_ = nullptr;
  TResultDiagram* pbx_diagram_ = nullptr;
  QFrame* bv_diagram_ = nullptr;
  QToolButton* sb_user_answer_ = nullptr;
  QToolButton* sb_right_answer_ = nullptr;
  QFrame* pnl_question_ = nullptr;
  QLabel* lbl_error_ = nullptr;
  QFrame* pnl_control_ = nullptr;
  TInfoPair part_right_pair_;
  TInfoPair weight_right_pair_;
  TInfoPair weight_pair_;
  TInfoPair section_pair_;
  QFrame* bv_control_ = nullptr;
  QPushButton* btn_back_ = nullptr;
  QPushButton* btn_forward_ = nullptr;
  QLabel* lbl_sections_ = nullptr;
  QComboBox* cbx_sections_ = nullptr;
  QAction* act_back_ = nullptr;
  QAction* act_forward_ = nullptr;

  QTreeWidget* lv_sections_ = nullptr;

  QLabel* lbl_about_ = nullptr;
  QLabel* lbl_site_ = nullptr;
  QPushButton* btn_close_ = nullptr;
};

}  // namespace kv
