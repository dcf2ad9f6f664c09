// TPaper: the rich content of a question, an answer option, an item or a category — a flat list
// of paper objects (text runs, line breaks, pictures) with the text operations the question
// types and scripts use, and change notification for the paper's owner and its viewer.
//
// Record (type name "Paper"):
//   "FMT" 2
//   "INT" "ObjectCount"              n
//   n x "OBJ" "Objects[%d]"          each object's record, type name "TPO", "LPO" or "GPO"
// Formats 0 to 2 are read. Format 1 papers never kept two text runs side by side: such runs were
// one run whose parts the old editor had split, so reading a format 1 paper joins a text run that
// follows another one to it with a single space.
//
// Change notification: every change increases Version() and calls OnChange at once. Listeners
// are told at once too, unless an update is open (BeginUpdate); then the outermost EndUpdate
// tells them once, if anything changed in between.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "paper/PaperObject.h"
#include "paper/PaperObjectList.h"
#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/ListenerList.h"

namespace kv {

class TPaper : public TSolidInterfacedObject, public IBagStorable {
  KV_CLASS(TPaper, TSolidInterfacedObject)

 public:
  using TChangeEvent = std::function<void(TPaper&)>;

  TPaper() = default;
  ~TPaper() override;
  TPaper(const TPaper&) = delete;
  TPaper& operator=(const TPaper&) = delete;

  // ---- Change notification ----

  // Updates nest; listeners hear of the changes made inside the outermost one when it ends.
  // EndUpdate without BeginUpdate is an internal error.
  void BeginUpdate();
  void EndUpdate();
  int32_t UpdateCount() const { return static_cast<int32_t>(update_count_); }
  // Version + 1; OnChange (when set); the listeners, in the order they were added, unless an
  // update is open.
  void Changed();
  // Registered by the paper's owner; never removed (parts die with their owner).
  void AddListener(IChangeListener& listener) { listeners_.push_back(&listener); }
  // Called on every change, also inside an update (the viewer relays it to repaint).
  void SetOnChange(TChangeEvent handler);
  // An empty handler when none is set.
  const TChangeEvent& OnChange() const;
  // Starts at 1.
  uint64_t Version() const { return version_; }

  // ---- The object list ----

  int Count() const { return static_cast<int>(objects_.size()); }
  bool IsEmpty() const { return objects_.empty(); }
  // The object at `index` (0 .. Count() - 1, internal check).
  TPaperObject& Objects(int index);
  const TPaperObject& Objects(int index) const;
  // -1 when the object is not in this paper.
  int IndexOf(const TPaperObject* object) const;
  // The number of text runs (TTPO) in the list.
  int TextObjectCount() const { return text_object_count_; }

  // Takes over the object and puts it at `index` (0 .. Count()). If the insertion fails, the
  // object is freed and the error passes on. An object that belongs to a paper already fails the
  // internal check and is left to that paper (the caller's pointer is released, not freed).
  TPaperObject& Insert(std::unique_ptr<TPaperObject>&& object, int index);
  TPaperObject& Add(std::unique_ptr<TPaperObject>&& object);
  // Frees the object at `index` (internal check).
  void Delete(int index);
  // Deletes the object when it is in this paper.
  void Remove(const TPaperObject* object);
  // When the objects at `index` and `index` + 1 are both text runs, the first takes the text of
  // both and the second is deleted; otherwise nothing happens.
  void MergeTexts(int index);
  // Deletes the object, when it is in this paper, and merges the text runs it separated.
  void RemoveAndMerge(const TPaperObject* object);
  // Deletes every object (one change; none when already empty).
  void Clear();

  // ---- Content ----

  // The paper becomes a copy of `source` through its record.
  void Assign(const TPaper& source);
  // Both papers save to the same bytes.
  bool ContentEquals(const TPaper& other) const;
  // Some object shows something: a text run with a character above the space, or a picture.
  bool HasContent() const;
  // The length of GetSearchText().
  int TextLength() const;
  // The objects' texts one after another: text runs as they are, each line break and picture as
  // one space, so that a position in it identifies an object.
  AnsiString GetSearchText() const;
  // A one-line text for captions and lists: a line break gives " ", a picture "...", and a line
  // break or picture directly after one of its own kind gives nothing.
  AnsiString GetText() const;
  // The text with real line breaks ("\r\n"). A picture gives nothing itself but puts one space in
  // front of the next text run.
  AnsiString GetPlainText() const;

  // Appends to `positions` the 0-based positions, in GetSearchText(), of every occurrence of
  // `text` inside a text run, letters matching in either case (Windows-1251 rules). Occurrences
  // do not overlap; an empty `text` finds nothing.
  void FindText(std::string_view text, std::vector<int>& positions) const;
  // Replaces every occurrence of `oldText` inside the text runs by `newText`, letters of
  // `oldText` matching in either case, and returns the number of replacements. A run whose new
  // text holds line breaks ("\r", "\n" or "\r\n") is split into runs and TLPO line breaks; a run
  // left empty is deleted. Inserted text is not searched again. One change for the listeners.
  int ReplaceText(std::string_view oldText, std::string_view newText);
  // Replaces the content by `text`: each "\r" becomes a line break between text runs, every other
  // character below code 32 ("\n" included) is dropped, and no empty run is made.
  void SetPlainText(std::string_view text);
  // Appends to the last object when it is a text run, else adds a new run.
  void AppendText(std::string_view text);
  // Drops what only an editor needs from every object (pictures' sources).
  void StripEditorData();

  // ---- Records ----

  void SaveToBag(TBagWriter& writer) const;
  // Replaces the content by the record's objects, inside one update. A nested record whose type
  // name is not "TPO", "LPO" or "GPO" (in any letter case) fails with EBagError "Unknown paper
  // object class: "%s".". On failure the paper holds the objects read so far.
  void LoadFromBag(TBagReader& reader);
  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override { LoadFromBag(reader); }

 private:
  void AdjustTextCount(const TPaperObject& object, int delta);

  static constexpr uint32_t kMaxUpdateCount = (1u << 31) - 1;

  // A test holds over a million papers: the update's count and whether anything changed in it
  // share one word.
  TPaperObjectList objects_;
  uint32_t update_count_ : 31 = 0;
  uint32_t changed_in_update_ : 1 = 0;
  int32_t text_object_count_ = 0;
  TListenerList listeners_;
  uint64_t version_ = 1;
  // Only a paper on screen has a handler: the others keep a null pointer, not an empty function.
  std::unique_ptr<TChangeEvent> on_change_;
};

// Holds an update of the paper for a scope, so that it ends also when an error passes. On the
// normal path an error raised while ending it (a listener's) reaches the caller; while another
// error is already on its way out the update still ends, and its own error is dropped so that the
// first one is the one reported.
class TPaperUpdate {
 public:
  explicit TPaperUpdate(TPaper& paper)
      : paper_(paper), exceptions_on_entry_(std::uncaught_exceptions()) {
    paper_.BeginUpdate();
  }
  ~TPaperUpdate() noexcept(false);
  TPaperUpdate(const TPaperUpdate&) = delete;
  TPaperUpdate& operator=(const TPaperUpdate&) = delete;

 private:
  TPaper& paper_;
  int exceptions_on_entry_;
};

}  // namespace kv
