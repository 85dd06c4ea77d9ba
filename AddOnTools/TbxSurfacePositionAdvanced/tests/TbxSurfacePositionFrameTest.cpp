#include "PositionSession.h"
