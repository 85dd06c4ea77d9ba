// The program that compiles the test programs' shared precompiled header; it runs no test.
#include <gtest/gtest.h>
