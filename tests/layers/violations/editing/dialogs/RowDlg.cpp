// A dialog of the list editing reaching up into the application: the layering check must name it.
#include "app/Resource.h"
