// Shifts work on the left operand's width: 32 bits for Integer, Cardinal and the smaller types
// (which widen to Integer), 64 bits for Int64. The count is taken modulo the width. Folded
// constants give what the run computes.
// expect: negShr=2147483644
// expect: negShrCard=2147483644
// expect: negShrConst=2147483644
// expect: topBit=-2147483648
// expect: topBitConst=-2147483648
// expect: topBitWide=-2147483648
// expect: countMasked=2
// expect: countMaskedConst=2
// expect: cardShl=4294967280
// expect: cardShr=15
// expect: cardShlConst=4294967280
// expect: byteShl=400
// expect: shortShr=15
// expect: wideShr=9223372036854775804
// expect: wideShl=1099511627776
// expect: wideShlConst=1099511627776
// expect: wideCount=-2147483648
const
  NegShrK = -8 shr 1;
  TopBitK = 1 shl 31;
  MaskedK = 1 shl 33;
  CardK: Cardinal = 4294967295;
var
  negShr, topBit, countMasked, negShrConst, topBitConst, countMaskedConst: Integer;
  negShrCard: Cardinal;
  cardShl, cardShr, cardShlConst, byteShl, shortShr, topBitWide: Int64;
  wideShr, wideShl, wideShlConst, wideCount: Int64;
  i, n: Integer;
  c: Cardinal;
  b: Byte;
  s: ShortInt;
  q, n64: Int64;
begin
  i := -8;
  n := 1;
  negShr := i shr n;
  negShrCard := i shr 1;
  negShrConst := NegShrK;
  i := 1;
  topBit := i shl 31;
  topBitWide := i shl 31;
  topBitConst := TopBitK;
  countMasked := i shl 33;
  countMaskedConst := MaskedK;
  c := 4294967295;
  cardShl := c shl 4;
  cardShr := c shr 28;
  cardShlConst := CardK shl 4;
  b := 200;
  byteShl := b shl 1;
  s := -1;
  shortShr := s shr 28;
  q := -8;
  wideShr := q shr 1;
  q := 1;
  wideShl := q shl 40;
  wideShlConst := Int64(1) shl 40;
  n64 := 31;
  wideCount := i shl n64;
end.
