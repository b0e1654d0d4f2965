// The sample component is all header; this file gives it a place among the test sources.
#include "stock_sample.h"
