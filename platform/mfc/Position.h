#pragma once
// POSITION: an opaque place in a collection or a list control's selection.

struct PositionTag;
using POSITION = PositionTag*;
