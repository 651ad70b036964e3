/*
 * Calls twice(), a static function of the included header, from two lines of main.
 */
#include "twice.h"

int g;

int main(void)
{
    g = 1;
    g = twice(g);
    g = twice(g) + 1;
    return g;
}
