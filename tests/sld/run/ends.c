/* A jump or a skip at the end of a loop body: the line of the jump stops
   only where the jump runs, and the loop's own jump back belongs to no line.
   Every loop form with break, continue, goto and return last in its body. */
int a, b, s, g;

void in_for(void)
{
    int i;
    for (i = 0; i < 6; i++) {
        s++;
        if (a && b)
            break;
        a = (i >= 2);
        b = 1;
        if (a && b)
            break;
    }
    for (i = 0; i < 3; i++) {
        if (i == 1) {
            s += 10;
            continue;
        }
    }
    for (i = 0; i < 4; i++) {
        s++;
        if (i == 0 || i == 2)
            continue;
    }
    for (i = 0; i < 3; i++) {
        if (i < 2)
            s++;
        else
            break;
    }
}

void in_while(void)
{
    int i = 0;
    while (i < 5) {
        i++;
        if (i & 1)
            continue;
    }
    i = 0;
    while (i < 5) {
        i++;
        if (i == 3) {
            break;
        }
    }
    i = 0;
    while (i < 4) {
        i++;
        if (i == 2)
            continue;
        break;
    }
}

int in_do(void)
{
    int i = 0;
    do {
        i++;
        if (i != 2)
            continue;
    } while (i < 4);
    do {
        i--;
        if (i == 1)
            break;
    } while (i > 0);
    do {
        i++;
        if (i == 3)
            return i;
    } while (i < 9);
    return 0;
}

int in_forever(int n)
{
    for (;;) {
        n++;
        if (n > 2)
            break;
    }
    for (;;) {
        n++;
        if (n == 5)
            goto done;
    }
done:
    for (;;) {
        n++;
        if (g)
            return n;
        continue;
    }
}

void nested(void)
{
    int i, j;
    for (i = 0; i < 2; i++) {
        for (j = 0; j < 3; j++) {
            s++;
            if (j == 1)
                break;
        }
    }
    i = 0;
    while (i < 3) {
        i++;
        for (j = 0; j < 2; j++)
            if (i == j)
                continue;
    }
}

void switched(void)
{
    if (g > 0) {
        switch (g) {
        case 1:
            g = 5;
            break;
        }
    } else {
        g = 7;
    }
    g = 0;
}

void partial(void)
{
    int i;
    for (i = 0; i < 3;) {
        s++;
        i++;
    }
    for (; i < 5; i++)
        s++;
    for (i = 0;; i++) {
        if (i == 2)
            break;
        s++;
    }
    while (s < 40)
        s++;
}

int main(void)
{
    in_for();
    in_while();
    s += in_do();
    g = 1;
    s += in_forever(0);
    nested();
    g = 2;
    switched();
    partial();
    return s;
}
