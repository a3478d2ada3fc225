// The plain platform layer that stands on formats/: the layering check must name it.
#include "formats/Lists.h"
