// The USB link reaching up into the application: the layering check must name it.
#include "app/VistrelApp.h"
