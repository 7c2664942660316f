// Included by every library source instead of the public header, so that the
// four declarations carry the export attribute; everything else stays hidden.
#ifndef VEKIMAGER_EXPORT_H
#define VEKIMAGER_EXPORT_H

#define VEKIMAGER_API __attribute__((visibility("default")))
#include "vekimager_utils.h"

#endif
