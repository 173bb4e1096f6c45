/*
 * Stores a vector frame's elements as untyped pointers paired with a type code, and turns that
 * code back into the concrete struct whenever data is copied or freed. The copy switch, the free
 * switch and whoever allocates data for AddRaw must agree on the struct of each type, because
 * nothing else records it. Types without data share one static marker address that is not
 * allocated and must not be deleted. Whole-frame copying, colour replacement and image lookup walk
 * the 1-based slots on top of this.
 */
#include "graphics/v_frame.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "framework/text_facade.h"
#include "graphics/b_array.h"

namespace orvel {
namespace {

// The marker of the element types without data: any non-null address.
char gNoDataMarker = 0;

// Asked before data is stored, copied or freed: a type listed here holds the address of
// gNoDataMarker, and deleting that static would be undefined behaviour.
bool HasNoData(std::int16_t type) {
  return type == kVFCEnd || type == kVFCElse || type == kVFDbgOn || type == kVFDbg ||
         type == kVFTest;
}

// The cast is unchecked, so T must be the type the data was allocated as. CVFPoint owns its array
// through a unique_ptr and cannot be copied this way.
template <class T>
void* CopyPlain(const void* data) {
  return new (std::nothrow) T(*static_cast<const T*>(data));
}

}  // namespace

CVFrame::~CVFrame() {
  // Empty slots give null data, which FreeVFElementData ignores.
  for (int p = 1; p <= GetCount(); ++p) FreeVFElementData(GetType(p), Get(p));
}

int CVFrame::Init(int n) {
  if (n < 0 || n > kMaxVFElements || GetCount() > 0) return 0;
  return elements_.Init(n);
}

int CVFrame::AddRaw(std::int16_t type, void* data, int* outPosition) {
  if (!data) return 0;
  if (HasNoData(type)) return AddMarker(type, outPosition);
  if (elements_.Add(outPosition, data, type)) return 1;
  // The data was taken over on entry, so a full frame frees it here; the caller must not use or
  // free the pointer after either result.
  FreeVFElementData(type, data);
  return 0;
}

int CVFrame::AddMarker(std::int16_t type, int* outPosition) {
  if (!HasNoData(type)) return 0;
  return elements_.Add(outPosition, &gNoDataMarker, type);
}

int CVFrame::RemoveElement(int position) {
  if (position < 1 || position > GetCount()) return 0;
  // Must come before the slot is cleared, since the type that selects the right delete is lost
  // with it.
  FreeVFElementData(GetType(position), Get(position));
  return elements_.Set(position, nullptr, kVFNone);
}

void* CopyVFElementData(std::int16_t type, const void* data) {
  if (!data) return nullptr;
  if (HasNoData(type)) return &gNoDataMarker;
  switch (type) {
    case kVFLine:
    case kVFVFill:
    case kVFHFill:
    case kVFBox: return CopyPlain<CVFRect>(data);
    case kVFImage: {
      auto image = std::unique_ptr<CBArray>(new (std::nothrow) CBArray());
      if (!image || !image->Copy(*static_cast<const CBArray*>(data))) return nullptr;
      return image.release();
    }
    case kVFImageRef: return CopyPlain<CVFImageRef>(data);
    case kVFHFillFVL: return CopyPlain<CVFFillLine>(data);
    case kVFFrame: return CopyPlain<std::uint16_t>(data);
    case kVFColor: return CopyPlain<CVFColor>(data);
    case kVFRev:
    case kVFType: return CopyPlain<std::uint8_t>(data);
    case kVFScale:
    case kVFRA:
    case kVFRA2:
    case kVFCScale: return CopyPlain<CVFScale>(data);
    case kVFOffset: return CopyPlain<CVFOffset>(data);
    case kVFPixels: {
      const auto* source = static_cast<const CVFPoint*>(data);
      auto copy = std::unique_ptr<CVFPoint>(new (std::nothrow) CVFPoint());
      if (!copy || source->count < 0) return nullptr;
      // At least one value is allocated, so a list with count 0 still gets a non-null array.
      copy->values.reset(new (std::nothrow) std::int16_t[std::max(source->count, 1)]());
      if (!copy->values) return nullptr;
      copy->count = source->count;
      if (source->count > 0)
        std::memcpy(copy->values.get(), source->values.get(),
                    sizeof(std::int16_t) * static_cast<std::size_t>(source->count));
      return copy.release();
    }
    case kVFCLine: return CopyPlain<CVFCLine>(data);
    case kVFPPatBox: return CopyPlain<CVFPatBox>(data);
    default: return nullptr;
  }
}

// Each case must name the struct that CopyVFElementData makes for the type. The cast also selects
// the destructor: without it the value array of a CVFPoint would leak.
void FreeVFElementData(std::int16_t type, void* data) {
  if (!data || HasNoData(type)) return;
  switch (type) {
    case kVFLine:
    case kVFVFill:
    case kVFHFill:
    case kVFBox: delete static_cast<CVFRect*>(data); break;
    case kVFImage: delete static_cast<CBArray*>(data); break;
    case kVFImageRef: delete static_cast<CVFImageRef*>(data); break;
    case kVFHFillFVL: delete static_cast<CVFFillLine*>(data); break;
    case kVFFrame: delete static_cast<std::uint16_t*>(data); break;
    case kVFColor: delete static_cast<CVFColor*>(data); break;
    case kVFRev:
    case kVFType: delete static_cast<std::uint8_t*>(data); break;
    case kVFScale:
    case kVFRA:
    case kVFRA2:
    case kVFCScale: delete static_cast<CVFScale*>(data); break;
    case kVFOffset: delete static_cast<CVFOffset*>(data); break;
    case kVFPixels: delete static_cast<CVFPoint*>(data); break;
    case kVFCLine: delete static_cast<CVFCLine*>(data); break;
    case kVFPPatBox: delete static_cast<CVFPatBox*>(data); break;
    default: break;  // never stored: Add takes only the types above
  }
}

void FreeVFrame(CVFrame* frame) { delete frame; }

void FreeVFrameSet(CVFrameSet* set) { delete set; }

int RemoveVFrame(CVFrameSet* set, std::uint16_t id) { return set ? set->RemoveOwned(id) : 0; }

// An empty source succeeds at once, whatever the destination holds. After a failed element the
// destination keeps and owns the copies made so far.
int InitByCopyVFrame(const CVFrame* source, CVFrame* destination) {
  if (!source || !destination) return 0;
  if (source->GetCount() == 0) return 1;
  if (destination->GetCount() > 0) {
    PrintLine("ERROR (InitByCopyVFrame): Frame already initialized");
    return 0;
  }
  if (!destination->Init(source->GetCount())) {
    PrintLine("ERROR (InitByCopyVFrame): Base initialize for frame failed");
    return 0;
  }
  for (int p = 1; p <= source->GetCount(); ++p) {
    const std::int16_t type = source->GetType(p);
    const void* data = source->Get(p);
    if (!data) continue;
    void* copy = CopyVFElementData(type, data);
    // The marker address has to go through AddMarker and not be taken for an allocated struct;
    // null means that the copy failed.
    const bool added = copy == &gNoDataMarker ? destination->AddMarker(type) != 0
                       : copy                 ? destination->AddRaw(type, copy) != 0
                                              : false;
    if (!added) {
      PrintLineF("ERROR (InitByCopyVFrame): Copy failed for entity %d", p);
      return 0;
    }
  }
  return 1;
}

int ReplaceVFColor(CVFrame* frame, const CVFColor* oldColor, const CVFColor* newColor) {
  if (!frame || !oldColor || !newColor) {
    PrintLine("ERROR (ReplaceVFColor): Missing param(s)");
    return 0;
  }
  for (int p = 1; p <= frame->GetCount(); ++p) {
    if (frame->GetType(p) != kVFColor) continue;
    auto* color = frame->GetAs<CVFColor>(p);
    if (!color) {
      PrintLineF("ERROR (ReplaceVFColor): Missing frame %d", p);
      return 0;
    }
    // Overwrites the colour in place, so the slot keeps its pointer and nothing is freed or added.
    if (*color == *oldColor) *color = *newColor;
  }
  return 1;
}

CBArray* GetVFImage(const CVFrame* frame, int n) {
  if (!frame) {
    PrintLine("ERROR (ReplaceVFColor): Missing param(s)");
    return nullptr;
  }
  // Counts down over the images found. With n = 2 and images at positions 3 and 7, position 3
  // lowers the count to 1 and position 7 to 0, so the image at 7 is returned. It still belongs to
  // the frame.
  int wanted = std::max(n, 1);
  for (int p = 1; p <= frame->GetCount(); ++p) {
    if (frame->GetType(p) != kVFImage || !frame->Get(p)) continue;
    if (--wanted == 0) return frame->GetAs<CBArray>(p);
  }
  return nullptr;
}

}  // namespace orvel
