#include "objects/ContactRecord.h"
