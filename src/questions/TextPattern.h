// TTextPattern: an answer pattern of the text-input question. A pattern tells how well a typed
// answer fits it, as a quality in [0, 1] (0: it does not fit). The kinds are TBasicTextPattern
// (text with number-aware comparison and wildcards), TRegExpTextPattern (a regular expression)
// and TCompositeTextPattern (an ordered list of patterns, the first fitting one decides).
//
// The base is a pattern that fits nothing; it is only ever used through its subclasses, which
// are the classes registered with the class registry.
//
// Bag record of this level (every pattern record starts with it):
//   "FMT"  1 (formats 0 and 1 are read; a newer one fails with the unknown-format error,
//          resource string 65264)
// Subclasses write their own "FMT" and values after it.
#pragma once

#include "persist/AnsiString.h"
#include "persist/Interfaces.h"
#include "persist/VersionedObject.h"

namespace kv {

class TTextPattern : public TVersionedObjectEx, public IBagStorable {
  KV_CLASS(TTextPattern, TVersionedObjectEx)

 public:
  // Subclasses call the parent's operation first, then write or read their own level.
  virtual void SaveToBag(TBagWriter& writer) const;
  virtual void LoadFromBag(TBagReader& reader);

  // The quality of `answer` under this pattern, in [0, 1]; 0 when it does not fit. Base: 0.
  virtual float Match(const AnsiString& answer) const;

  // The text that stands for the pattern where the right answer is shown. Base: "".
  virtual AnsiString GetCriterionText() const;

  // Replaces `oldText` by `newText` in the pattern's text (letter case ignored) and returns the
  // number of replacements. Base: 0.
  virtual int ReplaceText(const AnsiString& oldText, const AnsiString& newText);

  // Gives the pattern the settings a new pattern of an editor starts with. Base: nothing.
  virtual void SetDefaults();

  // Whether the comparison settings are those SetDefaults gives. Base: true.
  virtual bool HasDefaultSettings() const;

  void Save(TBagWriter& writer) const override { SaveToBag(writer); }
  void Load(TBagReader& reader) override {
    LoadInModifyBracket([&] { LoadFromBag(reader); });
  }

 protected:
  // The check shared by the subclasses' SetQuality: `value` must lie in [0, 1] (NaN does not),
  // otherwise "<className>.SetQuality: Invalid argument: "%g".".
  static void CheckQuality(float value, const char* className);
};

}  // namespace kv
