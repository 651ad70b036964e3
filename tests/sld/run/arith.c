/* Division, multiplication and remainder of int and long: compiled C
   calls the runtime's routines for them, which Step Into passes over. */
int a = 700, b = 7, q;
long x = 100000L, y, z = 3L;

int main(void)
{
    q = a / b;
    q = q * b;
    q = q % 9;
    y = x / z;
    y = y * z;
    y = y % 7L;
    return q + (int)y;
}
