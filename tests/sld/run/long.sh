#!/usr/bin/env bash
# Writes long.c into a folder: a main of 4,100 lines (10 to 4109), more
# points than the simulator's breakpoint table has entries: a loop on one
# line that calls a function, a switch by jump table, a while loop, then
# 4,081 statements.
#   long.sh <folder>
set -u
{
    cat <<'EOF'
/* Written by long.sh: a main of 4,100 lines, from line 10 to
   line 4109. */
int g, k;

int bump(int v)
{
    return v + 1;
}

int main(void)
{
    int i;

    for (i = 0; i < 3; i++) g = bump(g);
    switch (g) {
    case 0: g = 10; break;
    case 1: g = 11; break;
    case 2: g = 12; break;
    case 3: g = 13; break;
    case 4: g = 14; break;
    case 5: g = 15; break;
    default: g = 0; break;
    }
    while (k < 2) {
        k++;
    }
EOF
    for ((n = 28; n < 4109; n++)); do echo '    g = g + 1;'; done
    printf '    return g;\n}\n'
} >"$1/long.c"
