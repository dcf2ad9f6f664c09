// Pictures for tests of content that carries them: a picture with an editor's source document,
// which StripEditorData drops while it keeps the image.
#pragma once

#include <memory>

#include "paper/GPO.h"
#include "persist/FastMemoryStream.h"

namespace kv::testutil {

inline std::unique_ptr<TGPO> PictureWithSource() {
  auto picture = std::make_unique<TGPO>();
  TFastMemoryStream image;
  image.Write("png", 3);
  image.Seek(0, TSeekOrigin::Beginning);
  picture->SetImage("PNGObject", image);
  picture->SetSourceFormat("Doc");
  picture->SetSourceData("the picture's source document");
  return picture;
}

}  // namespace kv::testutil
