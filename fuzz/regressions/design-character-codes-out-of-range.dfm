object a: T
  Caption = #999999999#-1'x'#
  Hint = #1114112#55296
end
