// Helpers of the paper tests: papers written in a short notation, the notation of a paper's
// objects, and the shared record helpers, error capture and counting listener.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"
#include "persist/ObjectStreaming.h"
#include "support/CountingListener.h"
#include "support/ErrorCapture.h"
#include "support/RecordTestUtil.h"

namespace kv::papertest {

// Windows-1251 text from a UTF-8 literal.
inline AnsiString A(std::string_view utf8) { return Cp1251::FromUtf8(utf8); }

// A paper's objects in order: a text run as "[text]", a line break as "/", a picture as "#".
inline std::string Describe(const TPaper& paper) {
  std::string text;
  for (int i = 0; i < paper.Count(); ++i) {
    const TPaperObject& object = paper.Objects(i);
    if (const auto* run = dynamic_cast<const TTPO*>(&object))
      text += "[" + run->Text() + "]";
    else if (Is<TLPO>(object))
      text += "/";
    else
      text += "#";
  }
  return text;
}

inline std::unique_ptr<TGPO> Picture(const AnsiString& format = "PngObject",
                                     std::string_view bytes = "\x89PNG") {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream image;
  image.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  image.SetPosition(0);
  picture->SetImage(format, image);
  return picture;
}

// Builds a paper from the notation of Describe: "[a]/[b]#" is a run "a", a line break, a run
// "b" and a picture.
inline void Fill(TPaper& paper, std::string_view notation) {
  for (size_t i = 0; i < notation.size(); ++i) {
    if (notation[i] == '/') {
      paper.Add(std::make_unique<TLPO>());
    } else if (notation[i] == '#') {
      paper.Add(Picture());
    } else {  // '['
      const size_t end = notation.find(']', i);
      paper.Add(std::make_unique<TTPO>(AnsiString(notation.substr(i + 1, end - i - 1))));
      i = end;
    }
  }
}

inline std::unique_ptr<TPaper> MakePaper(std::string_view notation) {
  auto paper = std::make_unique<TPaper>();
  Fill(*paper, notation);
  return paper;
}

inline std::string Bytes(TStream& stream) {
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

using testutil::ErrorOf;
using testutil::kUnknownFormat;
using testutil::LoadRecord;
using testutil::RecordOf;
using testutil::TCountingListener;

}  // namespace kv::papertest
