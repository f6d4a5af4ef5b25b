/*
 * Holds the version text as a macro for any code that includes it.
 */
#pragma once
#define NURV_VERSION "Version 2.7.0"
