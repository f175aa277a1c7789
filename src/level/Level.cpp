#include "level/Level.h"
