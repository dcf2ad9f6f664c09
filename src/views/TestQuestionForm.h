// TTestQuestionForm: the view of a multiple-choice question. Under the question text, the options
// lie one below the other in the scroll box sbxAnswers, each a button (a radio button when the
// question is single-choice, else a check box) left of a viewer with the option's content. A
// chosen option's viewer is light blue (TColor 16764057), the others white. Each button bears its
// option's one-line text as accessible name, which is what a screen reader reads for it, and is
// told to it as a radio button or a check box whose press or toggle is a click.
//
// The student chooses by clicking a button, by clicking an option's content, or with the digit
// keys 1 to 9 (option 1 to 9) forwarded by the host. Every choice goes straight into the
// question's State (a TTestQuestionState): in radio mode the State becomes the clicked option
// alone, in check-box mode the option is added or removed. A read-only view disables its
// buttons and ignores clicks and keys.
//
// Layout (after AfterShow and on every resize): W = max(form width - scroll bar width - 45, 0);
// each option's viewer is W wide at left 35 and as tall as its content, its button 20 wide at
// left 10 at the same top; options start 15 below each other's end and 15 below the top, and a
// 15-pixel margin (BottomSpacer) stays under the last one. The text and the options area share
// the form by the split of TPaperQuestionForm, with the options' total height as S.
#pragma once

#include <vector>

#include "views/PaperQuestionForm.h"

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace kv {

class TTestQuestion;

class TTestQuestionForm : public TPaperQuestionForm {
  Q_OBJECT
  KV_CLASS(TTestQuestionForm, TPaperQuestionForm)

 public:
  // `question` must be a TTestQuestion (internal check). Makes one button and one viewer per
  // option, checked and coloured from the State. Design client size 444 x 233.
  explicit TTestQuestionForm(TQuestion& question);
  ~TTestQuestionForm() override;

  TTestQuestion& TestQuestion() const { return test_question_; }

  QScrollArea& Answers() const { return *sbx_answers_; }
  int AnswerCount() const { return static_cast<int>(answer_buttons_.size()); }
  // Index in option order; outside 0 .. AnswerCount() - 1 an internal error.
  QAbstractButton& AnswerButton(int index) const;
  TPaperViewer& AnswerViewer(int index) const;

  // The base operation; the buttons are enabled exactly when the view is not read-only. Viewers
  // go on taking clicks, which are then ignored.
  void SetReadOnly(bool readOnly) override;
  // Enables the layout and lays out.
  void AfterShow() override;

  // A key '1' to '9' (without Ctrl, Alt or Meta) whose digit d is at most the number of options
  // toggles option d - 1, scrolls its viewer into view and is consumed. Other keys, '0', digits
  // above the option count and every key of a read-only view are not consumed.
  bool HandleKeyPress(QKeyEvent& event) override;
  bool KeyPress(QChar key);

  // What a click on option `index` does: a radio button becomes checked (nothing happens when it
  // is checked already), a check box is inverted; then the State follows the buttons.
  void ToggleAnswer(int index);

  // Sizes and places the options and then splits the form (see above).
  void Layout();

  // Every option's viewer light blue when the State contains its index, white otherwise.
  void RecolorAnswers();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The question text first, then the options area (TPaperQuestionForm::ScrollAreaByWheel).
  void wheelEvent(QWheelEvent* event) override;
  // Presses and wheel turns over the options area.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ButtonClick(int index);
  void ContentClick(int index);

  TTestQuestion& test_question_;
  QScrollArea* sbx_answers_ = nullptr;
  QWidget* answers_content_ = nullptr;  // the scroll box's plain child; options are placed on it
  std::vector<QAbstractButton*> answer_buttons_;
  std::vector<TPaperViewer*> answer_viewers_;
  QLabel* bottom_spacer_ = nullptr;
  bool layout_enabled_ = false;
};

}  // namespace kv
