// Decoding the picture of a paper graphic object (TGPO) for the viewer.
#pragma once

#include <QImage>

namespace kv {

class TGPO;

// Takes the picture's format name and bytes (GetImage) and decodes the bytes from their start
// with the reader the name chooses, compared without regard to case: "PngObject" is PNG,
// "JPEGImage" is JPEG. Any other name fails with Exception "Unknown graphic class: "%s".".
//
// Bytes that cannot be decoded give a null image: damaged data, a picture whose header claims a
// size of 0 or one beyond Qt's image allocation limit (checked before decoding, so nothing
// large is allocated), and an empty TGPO. The readers' own complaints are not printed. A picture
// with an alpha channel comes back premultiplied, every other one as RGB32, which is what the
// painter draws fastest.
QImage DecodePaperGraphic(const TGPO& graphic);

}  // namespace kv
