<html>

<head>
<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">
<title>Customer</title>
</head>

<body>


<BR>
<BR><BR>
<BR>

<STRONG><CENTER>
<FONT face=Arial> 
<font size="5" color=#0000ff>Customer</FONT>
</STRONG></CENTER>
<BR>
<BR>
 
<%
mlngCustomerID = ToID(Request.QueryString("mlngCustomerID"))
OpMode = Request.QueryString("mlng")
%>
<form action="CustomerSave.asp?mlng=<%=Server.URLEncode(OpMode)%>&mlngCustomerID=<%=mlngCustomerID%>" method="post" id=form1 name=form1>

<%
Function PutSpacesInLabels(strLabelCaption)
    Dim Z, strLetter, strPrevious, strOut
    strOut = ""
    strPrevious = ""
    For Z = 1 To Len(strLabelCaption)
        strLetter = Mid(strLabelCaption, Z, 1)
        If Z > 1 And ((Asc(strLetter) >= 65 And Asc(strLetter) <= 96)) Then
            If Not (Asc(strPrevious) >= 65 And Asc(strPrevious) <= 96) Then strOut = strOut & " "
        End If
        strOut = strOut & strLetter
        strPrevious = strLetter
    Next
    PutSpacesInLabels = strOut
End Function
%>
    
<%
Function StringReplace(strText, strOld, strNew)  
    Dim strWorkText, X, iLenOld
    strWorkText = "" & strText
    iLenOld = Len(strOld)
    X = InStr(1, strWorkText, strOld, vbTextCompare)
    If X = 0 Or iLenOld = 0 Then
        StringReplace = strWorkText
    Else
        Do While X > 0
            strWorkText = Mid(strWorkText, 1, X - 1) & strNew & Mid(strWorkText, X + iLenOld, Len(strWorkText) - (X + iLenOld) + 1)
            X = X + Len(strNew)
            X = InStr(X, strWorkText, strOld, vbTextCompare)
        Loop
        StringReplace = strWorkText
    End If
End Function
Function Pad(strText)
    Pad = StringReplace(strText, "'", "''")
End Function
%>
<%
Function ToID(strValue)
    ToID = 0
    If IsNumeric(strValue) Then
        If Abs(CDbl(strValue)) < 2147483648 Then ToID = CLng(strValue)
    End If
End Function
Function SqlNumber(strValue)
    If IsNumeric(strValue) Then
        SqlNumber = Replace(CStr(CDbl(strValue)), ",", ".")
    Else
        SqlNumber = "Null"
    End If
End Function
%>
<%   'beginning of code
Dim strSQL 
APPL_PHYSICAL_PATH = Lcase(Request.ServerVariables("APPL_PHYSICAL_PATH"))
Dim gDb    
Set gDb = Server.CreateObject("ADODB.Connection")
gDb.Open "DBQ=" & APPL_PHYSICAL_PATH & "\..\db\Shop.mdb;Driver={Microsoft Access Driver (*.mdb)}"
 
Dim gRS
Set gRS = Server.CreateObject("ADODB.Recordset")
Dim gRS2
Set gRS2 = Server.CreateObject("ADODB.Recordset")
 
%><center><table>
<%
If OpMode = "e" Then       'edit mode
    strSQL = "SELECT * FROM Customer "
    strSQL = strSQL & "WHERE CustomerID = " & mlngCustomerID & " "
   Set gRS = gDb.Execute(strSQL) 
    If Not gRS.EOF Then%>
        <tr><td align=right></td> <td><input type=hidden name="mlng" value="e" size=2> </td></tr> 
        <tr><td align=right></td> <td><input type=hidden name="mlngCustomerID" value="<%=(mlngCustomerID)%>" size=2> </td></tr> 
        <tr><td align=right>Customer Name:</td> <td><input name="txtCustomerName" value="<%=Server.HTMLEncode("" & gRS("CustomerName").Value)%>" size=48> </td></tr> 
        <tr><td align=right>Region Name:</td> <td>        
<%
        s = ""
        strSQL = "SELECT RegionID, RegionName FROM Region"
        Set gRS2 = Nothing
        Set gRS2 = gDb.Execute(strSQL) 
        If Not gRS2.EOF Then  'if no data
            Do Until gRS2.EOF
                If gRS2("RegionID") =  gRS("RegionID") Then
                    s = s & "<option selected value=""" & Server.HTMLEncode("" & gRS2("RegionID")) & """>" & Server.HTMLEncode("" & gRS2("RegionID")) & " - " & Server.HTMLEncode("" & gRS2("RegionName"))
                Else
                    s = s & "<option value=""" & Server.HTMLEncode("" & gRS2("RegionID")) & """>" & Server.HTMLEncode("" & gRS2("RegionID")) & " - " & Server.HTMLEncode("" & gRS2("RegionName"))
                End If
                gRS2.MoveNext
           Loop
        End If
        gRS2.Close
        Set gRS2 = Nothing
        
%>
        <SELECT NAME="txtRegionID"><%=s%></SELECT></td></tr> 
        <tr><td align=right>Active:</td> <td><input name="txtActive" value="<%=Server.HTMLEncode("" & gRS("Active").Value)%>" size=48> </td></tr> 
        <tr><td align=right>User Password:</td> <td><input type=password name="txtUserPassword" value="" size=48> </td></tr> 
        <tr><td align=right>Order  Date:</td> <td><input name="txtOrder Date" value="<%=Server.HTMLEncode("" & gRS("Order Date").Value)%>" size=48> </td></tr> 
        <tr><td align=right>Credit:</td> <td><input name="txtCredit" value="<%=Server.HTMLEncode("" & gRS("Credit").Value)%>" size=48> </td></tr> 
    <% 
    End if 
    gRS.Close
    Set gRS = Nothing
ElseIf OpMode = "a" Then    'add mode %>
    <tr><td align=right></td> <td><input type=hidden name="mlng" value="a" size=2> </td></tr> 
    <tr><td align=right>Customer Name:</td> <td><input name="txtCustomerName" value="" size=48> </td></tr> 
    <tr><td align=right>Region Name:</td> <td><input name="txtRegionID" value="" size=48> </td></tr> 
    <tr><td align=right>Active:</td> <td><input name="txtActive" value="" size=48> </td></tr> 
    <tr><td align=right>User Password:</td> <td><input type=password name="txtUserPassword" value="" size=48> </td></tr> 
    <tr><td align=right>Order  Date:</td> <td><input name="txtOrder Date" value="" size=48> </td></tr> 
    <tr><td align=right>Credit:</td> <td><input name="txtCredit" value="" size=48> </td></tr> 
<%End if
%></table></center>
<P align=center>
<INPUT type="submit" value="Save" id=submit1 name=Save style="WIDTH: 82px; HEIGHT: 24px" size=35>
</P><%

gDb.Close
Set gDb = Nothing
%> 

</form>
</html>

