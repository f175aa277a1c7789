#include "objects/SolidObject.h"
