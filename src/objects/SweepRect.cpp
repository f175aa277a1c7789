#include "objects/SweepRect.h"
