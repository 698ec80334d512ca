// GX::Image: a picture read from a file.
#pragma once
#include "InputOutput/Location.hpp"
#include "FTM/FileTypeManager.hpp"

namespace GX {

class Image {
public:
  explicit Image(const IO::Location& location);
  bool IsValid() const { return typeId_ != FTM::UnknownType; }
  // The file type of the picture, recognised from its bytes (PNG, JPEG, GIF).
  FTM::TypeID GetImageTypeID() const { return typeId_; }
  UInt32 GetWidth() const { return width_; }
  UInt32 GetHeight() const { return height_; }

private:
  FTM::TypeID typeId_ = FTM::UnknownType;
  UInt32 width_ = 0;
  UInt32 height_ = 0;
};

}  // namespace GX
