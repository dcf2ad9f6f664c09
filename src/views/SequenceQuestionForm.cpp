/*
 * Shows a sequence question as a column of numbered places on the left and the unplaced items on
 * the right. The question's answer vector is the one record of what lies where: entry k is the
 * index of the item in place k, or negative when the place is empty. A drop edits that vector, and
 * LayoutItems derives positions and colours from it again.
 */
#include "views/SequenceQuestionForm.h"

#include <algorithm>

#include <QLabel>

#include "persist/Assert.h"
#include "questions/SequenceQuestion.h"
#include "views/DragShape.h"
#include "views/ViewColors.h"

namespace kv {

namespace {

TSequenceQuestion& AsSequenceQuestion(TQuestion& question) {
  // Must come before the static_cast, which does no check of its own.
  KV_ASSERT(Is<TSequenceQuestion>(question));
  auto& sequence = static_cast<TSequenceQuestion&>(question);
  KV_ASSERT(sequence.State().IsPartialInjection(sequence.Sequence().Count()));
  return sequence;
}

}  // namespace

TSequenceQuestionForm::TSequenceQuestionForm(TQuestion& question)
    : TDragQuestionForm(question), sequence_question_(AsSequenceQuestion(question)) {
  resize(483, 317);
  Divider().setGeometry(120, 0, 2, 256);
  const TContentPackage& items = sequence_question_.Sequence();
  for (int i = 0; i < items.Count(); ++i) AddItemViewer(items.Items(i).Content());
  const int places = static_cast<int>(sequence_question_.State().Answer().size());
  // Each answer entry gets one label and one target, so index k fits all three. The positions set
  // here are provisional until LayoutItems runs.
  for (int k = 0; k < places; ++k) {
    auto* label = new QLabel(QString::number(k + 1), &ItemsContent());
    label->setObjectName(QStringLiteral("PlaceLabels[%1]").arg(k));
    QFont font = label->font();
    font.setPointSize(18);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, TColorToQColor(ViewColors::clBlack));
    label->setPalette(colors);
    label->adjustSize();
    label->move(10, 0);
    place_labels_.push_back(label);
    TDragShape& place = AddTarget();
    place.setObjectName(QStringLiteral("Places[%1]").arg(k));
    place.move(40, 0);
  }
}

TSequenceQuestionForm::~TSequenceQuestionForm() = default;

QLabel& TSequenceQuestionForm::PlaceLabel(int place) const {
  KV_ASSERT(place >= 0 && place < static_cast<int>(place_labels_.size()));
  return *place_labels_[static_cast<size_t>(place)];
}

int TSequenceQuestionForm::LayoutItems() {
  // The 76 pixels are everything but the two columns. At width 483, w is 203: places span 40 to
  // 247, the divider starts at 257 and unplaced items span 269 to 472. Widths under 76 give zero,
  // not a negative size.
  const int w = std::max((LayoutWidth() - 76) / 2, 0);
  Divider().move(w + 54, 0);
  const int h = FitItemsToWidth(w) + 2;
  // A place is h + 4 high with 13 above it, so place k ends exactly at b * (k + 1).
  const int b = h + 17;
  const std::vector<int32_t>& answer = sequence_question_.State().Answer();
  int lowest = 0;
  int labelBottom = 0;
  for (int k = 0; k < TargetCount(); ++k) {
    TDragShape& place = Target(k);
    place.setGeometry(40, b * k + 13, w + 4, h + 4);
    place.SetColor(TColorToQColor(answer[static_cast<size_t>(k)] < 0 ? ViewColors::kEmptyTarget
                                                                     : ViewColors::kFilledTarget));
    QLabel& label = PlaceLabel(k);
    label.move(10, b * k + 7);
    labelBottom = std::max(labelBottom, label.y() + label.height());
    lowest = std::max(lowest, place.y() + place.height());
  }
  for (int i = 0; i < ItemCount(); ++i) {
    TPaperViewer& viewer = ItemViewer(i);
    const int k = SlotOf(answer, i);
    if (k >= 0)
      viewer.setGeometry(Target(k).x() + 2, Target(k).y() + 2, w, h);
    else
      viewer.setGeometry(w + 66, b * i + 15, w, h);
    lowest = std::max(lowest, viewer.y() + viewer.height());
  }
  BottomSpacer().move(0, lowest);
  // The label bottom counts because a label can reach below a low row.
  return std::max(ItemCount() * b, labelBottom) + 13;
}

int TSequenceQuestionForm::PlaceAt(const QWidget& item) const { return SlotAt(item); }

int TSequenceQuestionForm::TargetOf(int item) const {
  return SlotOf(sequence_question_.State().Answer(), item);
}

void TSequenceQuestionForm::DropItem(int item, int target) {
  // Works on a copy, so the state stays untouched when MoveIntoSlot returns false.
  std::vector<int32_t> answer = sequence_question_.State().Answer();
  if (MoveIntoSlot(answer, item, target)) sequence_question_.State().SetAnswer(std::move(answer));
}

QColor TSequenceQuestionForm::TargetColor(int target, int movingItem) const {
  const int32_t holds = sequence_question_.State().Answer()[static_cast<size_t>(target)];
  // The place the moving item came from counts as empty, although the answer still lists the item
  // there.
  return TColorToQColor(holds < 0 || holds == movingItem ? ViewColors::kEmptyTarget
                                                         : ViewColors::kFilledTarget);
}

}  // namespace kv
