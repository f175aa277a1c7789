#include "objects/Player.h"
