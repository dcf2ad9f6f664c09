/*
 * Builds a paper's objects from text and picture files, and reads a paper back into parts. Text is
 * cut at its line breaks and each piece goes through AppendRun, where neighbouring runs merge;
 * pictures pass through a memory stream in both directions. Reading back gives every line break as
 * "\n", whatever form the text was written with.
 */
#include "PaperContent.h"

#include <memory>

#include "paper/GPO.h"
#include "paper/LPO.h"
#include "paper/Paper.h"
#include "paper/TPO.h"
#include "persist/Cp1251.h"
#include "persist/FastMemoryStream.h"

namespace kv {

namespace {

void AppendRun(TPaper& paper, std::string_view text) {
  if (text.empty()) return;
  // Only the last object counts: after a line break or a picture a new run starts.
  if (paper.Count() > 0)
    if (auto* last = dynamic_cast<TTPO*>(&paper.Objects(paper.Count() - 1))) {
      last->SetText(last->Text() + AnsiString(text));
      return;
    }
  paper.Add(std::make_unique<TTPO>(AnsiString(text)));
}

}  // namespace

void AppendContentText(TPaper& paper, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    AppendRun(paper, text.substr(start, i - start));
    paper.Add(std::make_unique<TLPO>());
    // A "\r\n" pair makes one break. For "a\r\n\nb" the result is run "a", break, break, run "b";
    // the empty piece between the breaks is dropped by AppendRun.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  AppendRun(paper, text.substr(start));
}

void AppendContentPicture(TPaper& paper, const AnsiString& pictureClass, std::string_view bytes) {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream stream;
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  stream.SetPosition(0);
  picture->SetImage(pictureClass, stream);
  paper.Add(std::move(picture));
}

std::vector<TContentPart> ContentParts(const TPaper& paper) {
  std::vector<TContentPart> parts;
  auto text = [&]() -> AnsiString& {
    // Opened on demand, so two pictures in a row get no empty text part between them.
    if (parts.empty() || parts.back().isPicture) parts.emplace_back();
    return parts.back().text;
  };
  for (int i = 0; i < paper.Count(); ++i) {
    const TPaperObject& object = paper.Objects(i);
    if (const auto* run = dynamic_cast<const TTPO*>(&object)) {
      text() += run->Text();
    } else if (dynamic_cast<const TLPO*>(&object)) {
      text() += '\n';
    } else if (const auto* picture = dynamic_cast<const TGPO*>(&object)) {
      TContentPart part;
      part.isPicture = true;
      // An empty picture still yields a part, with no class and no bytes, so its place in the
      // order is kept.
      if (!picture->IsEmpty()) {
        TFastMemoryStream stream;
        picture->GetImage(part.pictureClass, stream);
        part.pictureBytes.resize(static_cast<size_t>(stream.Size()));
        stream.SetPosition(0);
        if (!part.pictureBytes.empty())
          stream.ReadBuffer(part.pictureBytes.data(), static_cast<int32_t>(stream.Size()));
      }
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

AnsiString PictureClassOf(std::string_view bytes) {
  // A file shorter than the signature gives a shorter view, which compares unequal, so no length
  // check is needed.
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return "PngObject";
  if (bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3)) return "JPEGImage";
  return {};
}

std::string PictureExtension(const AnsiString& pictureClass) {
  if (Cp1251::SameText(pictureClass, "PngObject")) return ".png";
  if (Cp1251::SameText(pictureClass, "JPEGImage")) return ".jpg";
  return ".bin";
}

}  // namespace kv
