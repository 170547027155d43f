/// The one file that is compiled anew for each program.
#include "pipeline/grainprop.h"

const std::string grainprop::postfix = GRAINPROP_STAGE_LIST;
