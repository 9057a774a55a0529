// PNG decoding into rasters, with Cairo's reader.
#pragma once
#include <cstddef>

#include "win/raster.h"

namespace winimpl {

// Null for data that is not a whole, valid PNG image, or one too large to hold.
RasterPtr DecodePng(const unsigned char* data, size_t size);

}  // namespace winimpl
