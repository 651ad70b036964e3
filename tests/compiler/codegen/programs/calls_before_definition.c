/* Calls made before their function is declared, or under a declaration
   without parameters, push each argument as it goes without a prototype
   (a char as one byte); the definition later in the file reads them rightly
   wherever sizes and kinds agree. An old-style definition gives the calls
   after it its parameters, also where an earlier static declaration
   without them stays the symbol of record. */
void init_io(void);
void expect(int got, int want, int id);
int finish(void);

struct pair {
    int a;
    long b;
};

extern int ext_long();
static int st_kr();
static int count_down();

int early(void)
{
    int v = 7;
    char c = -3;
    unsigned char uc = 200;
    short s = 300;
    float f = 2.5f;
    double d = 1.5;
    long l = 100000L;
    struct pair p;
    p.a = 2;
    p.b = 30000L;
    expect(ints(30, 4), 304, 1);
    expect(ints('a', s), 1270, 2);
    expect(deref(&v), 7, 3);
    expect(deref((int *)(int)&v), 7, 4);
    expect(address((char *)&v) == (int)&v, 1, 5);
    expect(twice_double(f), 5, 6);
    expect(twice_float(d), 3, 7);
    expect(thousands(l, 5L), 105, 8);
    expect(ext_long(l), 100, 9);
    expect(chars(c, 'x'), -180, 10);
    expect(kr_char(c), -3, 11);
    expect(kr_uchar(uc), 200, 12);
    expect(pair_sum(p), 32, 13);
    expect(first_of_two(1, 2, 3), 12, 14);
    return 0;
}

int ints(int a, int b) { return a * 10 + b; }
int deref(int *p) { return *p; }
int address(int p) { return p; }
int twice_double(double x) { return (int)(x * 2); }
int twice_float(float x) { return (int)(x * 2); }
int thousands(long a, long b) { return (int)(a / 1000 + b); }
int ext_long(long a) { return (int)(a / 1000); }
int chars(char a, int b) { return a * 100 + b; }

int kr_char(a)
char a;
{
    return a;
}

int kr_uchar(a)
unsigned char a;
{
    return a;
}

int pair_sum(struct pair p) { return p.a + (int)(p.b / 1000); }
int first_of_two(int a, int b) { return a * 10 + b; }

static int st_kr(a, b)
int a, b;
{
    return a * 10 + b;
}

/* Its own call inside the body already sees the parameter. */
static int count_down(n)
int n;
{
    char step = (char)(n - 1);
    return n > 0 ? n + count_down(step) : 0;
}

int main(void)
{
    char c = 3;
    init_io();
    early();
    expect(st_kr(c, 4), 34, 15);
    expect(count_down(5), 15, 16);
    return finish();
}
