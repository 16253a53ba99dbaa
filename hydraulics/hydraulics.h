// All hydraulic relations of the flood run: section tables and lookups,
// normal depth, dynamic slope, breach outflow, routing and flood times.
#pragma once

#include "hydraulics/breach_outflow.h"
#include "hydraulics/dynamic_slope.h"
#include "hydraulics/flood_times.h"
#include "hydraulics/normal_depth.h"
#include "hydraulics/routing_curve.h"
#include "hydraulics/routing_parameters.h"
#include "hydraulics/section_props.h"
#include "hydraulics/section_tables.h"
