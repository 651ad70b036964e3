/* Declarations C89 takes in every form: a parameter of function type is a
   pointer to the function and one of array type a pointer to the element,
   in prototypes and old-style lists alike; a function called before any
   declaration may be defined later; the storage class may follow the type. */
void init_io(void);
void expect(int got, int want, int id);
int finish(void);

int sq(int x) { return x * x; }
int neg(int x) { return -x; }
long halve(long x) { return x / 2; }

int apply(int g(int), int v)
{
    return g(v);
}

int apply_kr(g, v)
int g(int);
int v;
{
    return g(v);
}

long apply_long(long g(long), long v)
{
    long (*h)(long) = g;
    return h(g(v));
}

int last(a, n)
int a[];
int n;
{
    return a[n - 1];
}

int first_of(a)
int a[3];
{
    return a[0] + (int)sizeof a;
}

int static s = 1;
long typedef unsigned UL;
UL big = 70000L;
char const static cs = 3;

int storage_after(void)
{
    int register r = 2;
    int static calls;
    unsigned static int w = 3;
    long typedef L;
    L l = 100000L;
    calls++;
    return r + s + calls + w + (int)(l / 1000) + cs;
}

int kr_register(a, b)
int register a;
int b;
{
    return a - b;
}

int proto_register(int register a, int const register b)
{
    return a * b;
}

int late_sum;

void call_late(void)
{
    late_sum = later(30, 4) + later_kr(5, 6);
}

int later(int a, int b)
{
    return a - b;
}

int later_kr(a, b)
int a, b;
{
    return a * b;
}

int main(void)
{
    int (*fp)(int) = neg;
    int list[4];
    init_io();
    expect(apply(sq, 3), 9, 1);
    expect(apply(neg, 4), -4, 2);
    expect(apply(fp, 5), -5, 3);
    expect(apply_kr(sq, 6), 36, 4);
    expect(apply_kr(fp, 7), -7, 5);
    expect(apply_long(halve, 280000L) == 70000L, 1, 6);
    list[0] = 11;
    list[3] = 14;
    expect(last(list, 4), 14, 7);
    expect(first_of(list), 13, 8);
    expect(big == 70000L, 1, 9);
    expect(storage_after(), 110, 10);
    expect(storage_after(), 111, 11);
    expect(kr_register(9, 2), 7, 12);
    expect(proto_register(6, 7), 42, 13);
    call_late();
    expect(late_sum, 56, 14);
    expect(later(1, 2), -1, 15);
    return finish();
}
