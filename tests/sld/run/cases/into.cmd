stepper run next next next into into into into into into into into into into into into into into into into into print n out out into into into into into out out into print counter
