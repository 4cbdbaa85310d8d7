IN SP 1;
PU 0,0; SP;
