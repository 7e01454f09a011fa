// Handlers of the load commands (rows of the command table); each file states its command.
#pragma once
#include "cpprout/loads/defmaterial.h"
#include "cpprout/loads/elemloads.h"
#include "cpprout/loads/fdruck.h"
#include "cpprout/loads/flast.h"
#include "cpprout/loads/ksum.h"
#include "cpprout/loads/loadinform.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/plotloads.h"
#include "cpprout/loads/properties.h"
#include "cpprout/loads/restrictions.h"
