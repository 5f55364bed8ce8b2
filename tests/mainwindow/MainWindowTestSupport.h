/*
 * Declares the accessor that gives main-window tests the shared CZentrobalt object.
 */
#pragma once
#include "app/ui/CZentrobalt.h"

CZentrobalt& TestApp();
